/*
 * Turns a StoredValue graph into a byte stream and back, with Writer and Reader as mirror images
 * over shared record codes and type-name functions. Writer queues lists, maps and records and
 * writes them breadth first, leaving numbered references where they belong. Reader works in two
 * passes: it first parses the records into a table of objects by id, then builds values from the
 * root, resolving references in either direction. Both hold state for a single stream, so the
 * entry points at the end make a new one per call. Bad input in either direction ends in a
 * StoreFormatError.
 */
#include "core/storage/CordelUtils.h"

#include <fmt/core.h>

#include <bit>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

// The record format of object graphs: a header, class records that carry class, library and member names and
// member types, the members' values, and an end record. Objects are numbered; a member either holds its value or
// refers to an object elsewhere in the stream, before or after it.

namespace TarnwickGames::CordelModule {
namespace {

// The byte that opens a record. The numbers are part of the stream and must not change. Reader
// casts raw bytes to this type, so a variable may hold a number that is not listed here, and
// switches over it need a default.
enum class RecordType : std::uint8_t {
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    ObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    Library = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// How a member or an array element is typed in a class or array record. Primitive, PrimitiveArray,
// SystemClass and Class are followed by more information, which ReadSlotInfo reads and SlotInfo
// writes; the other four stand alone.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Written after the name of a system type inside generic arguments. When reading,
// ParseQualifiedName compares just the part before the first comma, so another version of the
// library is accepted too.
constexpr std::string_view SystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Begins with a comma because it is appended directly to a library's simple name. ReadLibrary and
// ParseQualifiedName cut it off again at that comma.
constexpr std::string_view LibraryVersion = ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The number after the backtick is the count of type arguments. The bracketed arguments follow
// directly, which is what GenericArguments looks for.
constexpr std::string_view DictionaryName = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view ListName = "System.Collections.Generic.List`1";
constexpr std::string_view PairName = "System.Collections.Generic.KeyValuePair`2";
constexpr std::string_view ComparerName = "System.Collections.Generic.GenericEqualityComparer`1";
// Bounds three recursions: generic arguments inside type names, objects written inside other
// objects, and the nesting of built values. Depth 64 still passes and 65 fails, so hostile or
// broken nesting ends in an exception instead of exhausting the stack.
constexpr int MaxDepth = 64;
/// What a graph may rebuild, in bytes written out whole, per byte that it takes in the stream. A graph that refers
/// to one value from many places expands each time; our writer never shares, so its graphs stay near one.
constexpr std::size_t MaxExpansion = 8;
// A fixed sum on top of the factor, so that tiny graphs are not refused for their constant costs.
// A graph of 300 bytes may rebuild 8 * 300 + 4096 = 6496 bytes.
constexpr std::size_t ExpansionAllowance = 4096;

// The single way out for bad data, shared by Reader and Writer. Since it never returns, functions
// may end with it and need no return value after it.
[[noreturn]] void Fail(std::string_view what) {
    throw StoreFormatError(std::string(what));
}

// Casts first and checks afterwards: a code that matches no case drops out of the switch and gives
// nullopt. A new primitive type has to be added here, in PrimitiveTypeName, in PrimitiveSize, in
// Reader's PrimitiveValue and in the code list of ParseTypeName.
std::optional<PrimitiveType> PrimitiveOfCode(std::uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Double:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::Single:
    case PrimitiveType::DateTime:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
        return static_cast<PrimitiveType>(code);
    }
    return std::nullopt;
}

// These names must match what ParseTypeName compares against, as generic arguments carry
// primitives by name and not by code.
constexpr std::string_view PrimitiveTypeName(PrimitiveType primitive) {
    switch (primitive) {
    case PrimitiveType::Boolean:
        return "System.Boolean";
    case PrimitiveType::Double:
        return "System.Double";
    case PrimitiveType::Int32:
        return "System.Int32";
    case PrimitiveType::Int64:
        return "System.Int64";
    case PrimitiveType::Single:
        return "System.Single";
    case PrimitiveType::DateTime:
        return "System.DateTime";
    case PrimitiveType::UInt32:
        return "System.UInt32";
    case PrimitiveType::UInt64:
        return "System.UInt64";
    }
    return {};
}

// The bytes that a primitive takes in the stream. The default covers the 8-byte types, Double,
// Int64, DateTime and UInt64, so a new type of another size needs its own case.
std::size_t PrimitiveSize(PrimitiveType primitive) {
    switch (primitive) {
    case PrimitiveType::Boolean:
        return 1;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    default:
        return 8;
    }
}

// Type names, as class records and member types carry them.

std::string TypeName(const StoredType& type);

// The form that a type takes as a generic argument. A record "Item" from library "Game" becomes
// "Item, Game" plus the version text, while system types get the system library. It calls
// TypeName, which calls back here for element types, so nested lists and maps unfold from the
// outside in.
std::string QualifiedName(const StoredType& type) {
    if (type.kind == StoredType::Kind::Record) {
        return fmt::format("{}, {}{}", type.name, type.library, LibraryVersion);
    }
    return fmt::format("{}, {}", TypeName(type), SystemLibrary);
}

// Keys are strings in all stored maps, so the value type alone determines the pair type.
std::string PairTypeName(const StoredType& value) {
    return fmt::format("{}[[{}],[{}]]", PairName, QualifiedName(StoredType::String()), QualifiedName(value));
}

std::string ComparerTypeName() {
    return fmt::format("{}[[{}]]", ComparerName, QualifiedName(StoredType::String()));
}

// The bare name, without a library. For a list of Int32 it is the list name followed by
// "[[System.Int32, mscorlib, ...]]". ParseTypeName reverses it, given the library separately.
std::string TypeName(const StoredType& type) {
    switch (type.kind) {
    case StoredType::Kind::Object:
        return "System.Object";
    case StoredType::Kind::Primitive:
        return std::string(PrimitiveTypeName(type.primitive));
    case StoredType::Kind::String:
        return "System.String";
    case StoredType::Kind::Record:
        return type.name;
    case StoredType::Kind::List:
        return fmt::format("{}[[{}]]", ListName, QualifiedName(*type.element));
    case StoredType::Kind::Map:
        return fmt::format("{}[[{}],[{}]]", DictionaryName, QualifiedName(StoredType::String()),
                           QualifiedName(*type.element));
    }
    return {};
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

/// The arguments of "Name[[A, a],[B, b]]" when `name` begins with `generic`.
std::optional<std::vector<std::string_view>> GenericArguments(std::string_view name, std::string_view generic) {
    // Four more characters are the least that can follow, as in "[[]]". Requiring the bracket
    // directly after the prefix keeps out a longer name that merely starts the same way.
    if (!name.starts_with(generic) || name.size() < generic.size() + 4 || name[generic.size()] != '[' ||
        name.back() != ']') {
        return std::nullopt;
    }
    // Strips the outer pair of brackets. With the prefix "G", "G[[A],[B]]" has 10 characters, so 7
    // are taken from index 2, which leaves "[A],[B]". The results are views into the given name
    // and must not outlive it.
    std::string_view list = name.substr(generic.size() + 1, name.size() - generic.size() - 2);
    std::vector<std::string_view> arguments;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at < list.size(); ++at) {
        if (list[at] == '[') {
            // Just the outermost brackets delimit an argument. Those of a nested generic type
            // raise the depth further and stay inside the argument's text, to be parsed when the
            // argument itself is.
            if (depth++ == 0) {
                start = at + 1;
            }
        } else if (list[at] == ']') {
            // A closing bracket without an opening one means that the name is malformed, even if
            // the total would balance later.
            if (--depth < 0) {
                return std::nullopt;
            }
            if (depth == 0) {
                arguments.push_back(list.substr(start, at - start));
            }
        } else if (depth == 0 && list[at] != ',') {
            // Between arguments nothing but commas may stand. Their number is not checked, so
            // callers compare the count of arguments that they get.
            return std::nullopt;
        }
    }
    if (depth != 0) {
        return std::nullopt;
    }
    return arguments;
}

StoredType ParseTypeName(std::string_view name, std::string_view library, int depth);

/// "Type, Library, Version=..." with the library's simple name.
StoredType ParseQualifiedName(std::string_view qualified, int depth) {
    int brackets = 0;
    for (std::size_t at = 0; at < qualified.size(); ++at) {
        if (qualified[at] == '[') {
            ++brackets;
        } else if (qualified[at] == ']') {
            --brackets;
        } else if (qualified[at] == ',' && brackets == 0) {
            std::string_view library = TrimSpaces(qualified.substr(at + 1));
            library = TrimSpaces(library.substr(0, library.find(',')));
            // Two names stand for the system library, depending on the runtime that wrote the
            // stream. Both become the empty library, which ParseTypeName takes as the sign of a
            // system type.
            const bool system = library == "mscorlib" || library == "System.Private.CoreLib";
            return ParseTypeName(TrimSpaces(qualified.substr(0, at)), system ? std::string_view() : library, depth);
        }
    }
    Fail(fmt::format("the type name \"{}\" names no library", qualified));
}

/// `library` is empty for the system's own types.
StoredType ParseTypeName(std::string_view name, std::string_view library, int depth) {
    if (depth > MaxDepth) {
        Fail("type names are nested too deeply");
    }
    if (!library.empty()) {
        // Brackets or commas would make a name ambiguous once it stands inside a qualified name.
        // The test also refuses arrays and generic types of other libraries, since a record is a
        // plain class.
        if (name.empty() || name.find_first_of("[],") != std::string_view::npos) {
            Fail(fmt::format("\"{}\" is no record type that stores hold", name));
        }
        return StoredType::Record(std::string(name), std::string(library));
    }
    if (name == "System.Object") {
        return StoredType::Object();
    }
    if (name == "System.String") {
        return StoredType::String();
    }
    // The dereference below relies on PrimitiveOfCode knowing all of these codes. A code added
    // here alone would dereference an empty optional.
    for (const std::uint8_t code : {1, 6, 8, 9, 11, 13, 15, 16}) {
        const PrimitiveType primitive = *PrimitiveOfCode(code);
        if (name == PrimitiveTypeName(primitive)) {
            return StoredType::Primitive(primitive);
        }
    }
    if (const auto arguments = GenericArguments(name, ListName); arguments && arguments->size() == 1) {
        // Depth grows by one per generic level, which is what lets the check at the top stop a
        // name that nests without end.
        return StoredType::List(ParseQualifiedName((*arguments)[0], depth + 1));
    }
    if (const auto arguments = GenericArguments(name, DictionaryName); arguments && arguments->size() == 2) {
        // The key type is checked and then dropped, because StoredType::Map records just the type
        // of the values.
        if (ParseQualifiedName((*arguments)[0], depth + 1) != StoredType::String()) {
            Fail("a stored map has keys that are no strings");
        }
        return StoredType::Map(ParseQualifiedName((*arguments)[1], depth + 1));
    }
    Fail(fmt::format("\"{}\" is no type that stores hold", name));
}

// Reading.

struct Slot {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string name;    ///< Of a class.
    std::string library; ///< Of a class, its simple name.
};

// A class description as it was read. The two lists have the same length and run in parallel: slot
// i types member i. Instances share it, since later objects of a class refer back to the first
// description.
struct ClassInfo {
    std::string name;
    std::string library; ///< Empty for the system's own classes.
    std::vector<std::string> members;
    std::vector<Slot> slots;
};

/// A member's or an element's value as it stands in the stream.
struct Raw {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    // Decides which field holds: the primitive for Primitive, the id for Reference, neither for
    // Null. An object written in place also becomes a Reference, so building does not care where
    // an object stood.
    Kind kind = Kind::Null;
    StoredValue primitive;
    std::int32_t id = 0;
};

// An object after the first pass, with its references still unresolved. For an instance the values
// run in parallel with the members of its class; for an array they are its elements.
struct Object {
    enum class Kind : std::uint8_t { Instance, String, Array };

    Kind kind = Kind::Instance;
    std::shared_ptr<const ClassInfo> info;
    std::string text;
    Slot element; ///< Of an array.
    std::vector<Raw> values;
};

// Parses first and builds afterwards, because a reference may name an object that comes later in
// the stream. An instance serves for one stream, as ids, caches and budget are not reset.
class Reader {
public:
    // The budget of the first pass counts values, not bytes. A stream of 100 bytes may hold 2 *
    // 100 + 1024 = 1224. Without it, a five-byte null run could demand two billion elements. The
    // bytes are merely viewed, so they must live until Read returns.
    explicit Reader(std::string_view bytes) : _bytes(bytes), _budget(2 * bytes.size() + 1024) {}

    StoredValue Read() {
        if (Record() != RecordType::Header) {
            Fail("the stream does not begin with a header");
        }
        // The header's first number is the id of the root object. It is looked up after the whole
        // stream has been read, so the root need not come first.
        const std::int32_t root = Int32();
        if (Int32() != -1 || Int32() != 1 || Int32() != 0) {
            Fail("the stream has another version of the format");
        }
        // Objects at the top level start at depth 0. A record that can be neither a library nor an
        // object is refused by ReadObject. Bytes after the end record are not looked at, which
        // admits the zeros that Writer pads with.
        for (RecordType type = Record(); type != RecordType::MessageEnd; type = Record()) {
            if (type == RecordType::Library) {
                ReadLibrary();
            } else {
                ReadObject(type, 0);
            }
        }
        _budget = MaxExpansion * _at + ExpansionAllowance; // the graph's own bytes, not the zeros after it
        _expanding = true;
        // The root is built like any other reference. A slot of type Object accepts each kind of
        // value, so the check below has to rule out a string as the root.
        StoredValue built = Build({.kind = Raw::Kind::Reference, .primitive = {}, .id = root}, StoredType::Object(), 0);
        if (!built.Record() && !built.List() && !built.Map()) {
            Fail("the root of the graph is no record, list or map");
        }
        return built;
    }

private:
    const char* Take(std::size_t count) {
        // Compares with what is left instead of adding to the position, so a huge count cannot
        // overflow. The subtraction cannot wrap because the position never passes the end.
        if (count > _bytes.size() - _at) {
            Fail("the stream ends early");
        }
        const char* taken = _bytes.data() + _at;
        _at += count;
        return taken;
    }

    // Copies the bytes in the machine's own order. It uses memcpy because the position in the
    // stream gives no alignment for T.
    template <class T>
    T Fixed() {
        T value;
        std::memcpy(&value, Take(sizeof(T)), sizeof(T));
        return value;
    }

    std::uint8_t Byte() { return Fixed<std::uint8_t>(); }
    std::int32_t Int32() { return Fixed<std::int32_t>(); }
    RecordType Record() { return static_cast<RecordType>(Byte()); }

    /// A count of things that each take at least `size` bytes of what is left.
    std::size_t Count(std::size_t size) {
        const std::int32_t count = Int32();
        // Divides what is left instead of multiplying the count, which avoids overflow. With 40
        // bytes left and a size of 2, a count of 20 passes and 21 fails.
        if (count < 0 || static_cast<std::size_t>(count) > (_bytes.size() - _at) / size) {
            Fail("a count exceeds the stream");
        }
        return static_cast<std::size_t>(count);
    }

    // The length comes in groups of seven bits, lowest first, and the high bit says that another
    // byte follows. The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    std::string Text() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = Byte();
            // The fifth byte may add just three bits, so a length stays below 2^31. The test also
            // refuses a continuation bit there, which ends the loop after at most five bytes.
            if (shift == 28 && byte > 0x07) {
                Fail("a string's length is too great");
            }
            length |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        return std::string(Take(length), length);
    }

    PrimitiveType Primitive() {
        const auto primitive = PrimitiveOfCode(Byte());
        if (!primitive) {
            Fail("a primitive type that stores do not hold");
        }
        return *primitive;
    }

    StoredValue PrimitiveValue(PrimitiveType primitive) {
        switch (primitive) {
        case PrimitiveType::Boolean:
            return Byte() != 0;
        case PrimitiveType::Double:
            return Fixed<double>();
        case PrimitiveType::Int32:
            return Fixed<std::int32_t>();
        case PrimitiveType::Int64:
            return Fixed<std::int64_t>();
        case PrimitiveType::Single:
            return Fixed<float>();
        case PrimitiveType::UInt32:
            return Fixed<std::uint32_t>();
        case PrimitiveType::UInt64:
            return Fixed<std::uint64_t>();
        case PrimitiveType::DateTime: {
            const auto packed = Fixed<std::uint64_t>();
            // The low 62 bits hold the ticks and the top two the kind. Writer's PrimitiveValue
            // packs them the same way.
            const auto ticks = static_cast<std::int64_t>(packed & ((std::uint64_t{1} << 62) - 1));
            if (ticks > Engine::DateTime::MaxTicks) {
                Fail("a date lies beyond the calendar");
            }
            // Two bits can hold 3, but the kind ends at 2, so 3 is read as 2.
            const auto kind = std::min<std::uint64_t>(packed >> 62, 2);
            return Engine::DateTime{ticks, static_cast<Engine::DateTime::Kind>(kind)};
        }
        }
        Fail("a primitive type that stores do not hold");
    }

    void ReadLibrary() {
        const std::int32_t id = Int32();
        std::string name = Text();
        // Keeps the simple name before the first comma, without the version. An id that was used
        // before is an error and not a replacement, as classes already read may have resolved it.
        name = TrimSpaces(std::string_view(name).substr(0, name.find(',')));
        if (name.empty() || !_libraries.emplace(id, std::move(name)).second) {
            Fail("a library is named twice or not at all");
        }
    }

    // Reads what follows the binary types. For a class record these details come after the binary
    // types of all members, so ReadObject collects the types first and then calls this in the same
    // order.
    Slot ReadSlotInfo(BinaryType binary) {
        Slot slot{.binary = binary, .primitive = {}, .name = {}, .library = {}};
        switch (binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            slot.primitive = Primitive();
            break;
        case BinaryType::SystemClass:
            slot.name = Text();
            break;
        case BinaryType::Class: {
            slot.name = Text();
            // The library must already have been read. Writer therefore puts library records ahead
            // of the class record that uses them.
            const auto library = _libraries.find(Int32());
            if (library == _libraries.end()) {
                Fail("a member's class names an unknown library");
            }
            slot.library = library->second;
            break;
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        default:
            Fail("an unknown member type");
        }
        return slot;
    }

    // A second object under one id would make references ambiguous. The map's nodes do not move
    // when it grows, so the pointers to objects that ElementType uses as keys stay valid.
    void Register(std::int32_t id, Object object) {
        if (!_objects.emplace(id, std::move(object)).second) {
            Fail("two objects have the same id");
        }
    }

    /// While reading, a number of values; while building, the bytes that the built values take when written out.
    void Spend(std::size_t count) {
        // Compares before subtracting, because the unsigned budget would otherwise wrap around to
        // a huge number.
        if (count > _budget) {
            Fail(_expanding ? "the graph expands to more than its size allows"
                            : "the graph holds more values than its size allows");
        }
        _budget -= count;
    }

    // Reads one member or element and leaves the position right after it. Objects written in place
    // are registered under their own id and come back as a reference to it.
    Raw ReadValue(const Slot& slot, int depth) {
        Spend(1);
        // A slot declared as primitive holds the bare bytes with no record byte before them.
        // Reading a record type here would swallow the first byte of the value.
        if (slot.binary == BinaryType::Primitive) {
            return {.kind = Raw::Kind::Primitive, .primitive = PrimitiveValue(slot.primitive), .id = 0};
        }
        RecordType type = Record();
        // Library records may stand in front of a value, when the class of the object that follows
        // needs one. They are taken in and do not count as the value.
        for (; type == RecordType::Library; type = Record()) {
            ReadLibrary();
        }
        switch (type) {
        case RecordType::ObjectNull:
            return {};
        case RecordType::MemberReference:
            return {.kind = Raw::Kind::Reference, .primitive = {}, .id = Int32()};
        // A primitive in a slot of type Object carries its own type code, as the slot does not
        // tell how many bytes to read.
        case RecordType::MemberPrimitiveTyped: {
            const PrimitiveType primitive = Primitive();
            return {.kind = Raw::Kind::Primitive, .primitive = PrimitiveValue(primitive), .id = 0};
        }
        default:
            return {.kind = Raw::Kind::Reference, .primitive = {}, .id = ReadObject(type, depth + 1)};
        }
    }

    std::vector<Raw> ReadElements(std::size_t length, const Slot& element, int depth) {
        std::vector<Raw> elements;
        // The length may exceed the bytes left, as one run can stand for many nulls, so it cannot
        // size the list alone. With a claimed length of two million and 9 bytes left, 9 places are
        // reserved.
        elements.reserve(std::min(length, _bytes.size() - _at));
        while (elements.size() < length) {
            if (const auto nulls = NullRun(element); nulls > 0) {
                if (nulls > length - elements.size()) {
                    Fail("an array holds more nulls than elements");
                }
                // The run must be paid for before the list grows; afterwards the memory would
                // already have been taken.
                Spend(nulls);
                elements.resize(elements.size() + nulls);
            } else {
                elements.push_back(ReadValue(element, depth));
            }
        }
        return elements;
    }

    /// The number of nulls that a run record at this place stands for, and reads it; otherwise 0 and reads nothing.
    std::size_t NullRun(const Slot& element) {
        // Primitive elements have no record bytes, so a data byte of 13 or 14 would be mistaken
        // for a run of nulls. At the end of the stream there is nothing to peek at, and ReadValue
        // then reports the error.
        if (element.binary == BinaryType::Primitive || _at >= _bytes.size()) {
            return 0;
        }
        const auto type = static_cast<RecordType>(_bytes[_at]);
        if (type == RecordType::ObjectNullMultiple256) {
            ++_at;
            const std::uint8_t count = Byte();
            if (count < 1) {
                Fail("a run of nulls has no length");
            }
            return count;
        }
        if (type == RecordType::ObjectNullMultiple) {
            ++_at;
            const std::int32_t count = Int32();
            if (count < 1) {
                Fail("a run of nulls has no length");
            }
            return static_cast<std::size_t>(count);
        }
        return 0;
    }

    // Reads one object whose record byte has already been taken, registers it with whatever is
    // nested in it, and returns its id. The depth grows as objects stand inside each other in the
    // stream, not as they refer to each other.
    std::int32_t ReadObject(RecordType type, int depth) {
        if (depth > MaxDepth) {
            Fail("the graph is nested too deeply");
        }
        switch (type) {
        // The first number is the object's own id, the second the id of the earlier object whose
        // record described the class.
        case RecordType::ClassWithId: {
            const std::int32_t id = Int32();
            const auto info = _classes.find(Int32());
            if (info == _classes.end()) {
                Fail("an object refers to a class that was not described");
            }
            ReadInstance(id, info->second, depth);
            return id;
        }
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            const std::int32_t id = Int32();
            auto info = std::make_shared<ClassInfo>();
            info->name = Text();
            // A member takes at least two bytes, one for the length of its name and one for its
            // binary type.
            const std::size_t count = Count(2); // bounded by the stream, so it may size the lists
            info->members.reserve(count);
            for (std::size_t member = 0; member < count; ++member) {
                info->members.push_back(Text());
            }
            std::vector<BinaryType> binaries;
            binaries.reserve(count);
            for (std::size_t member = 0; member < count; ++member) {
                binaries.push_back(static_cast<BinaryType>(Byte()));
            }
            for (const BinaryType binary : binaries) {
                info->slots.push_back(ReadSlotInfo(binary));
            }
            if (type == RecordType::ClassWithMembersAndTypes) {
                const auto library = _libraries.find(Int32());
                if (library == _libraries.end()) {
                    Fail("a class names an unknown library");
                }
                info->library = library->second;
            }
            // The class must be known before its first instance is read, since a member may hold
            // another instance of the same class in place that refers back to this id.
            if (!_classes.emplace(id, info).second) {
                Fail("two classes have the same id");
            }
            ReadInstance(id, std::move(info), depth);
            return id;
        }
        case RecordType::ObjectString: {
            const std::int32_t id = Int32();
            Register(id, {.kind = Object::Kind::String, .info = {}, .text = Text(), .element = {}, .values = {}});
            return id;
        }
        case RecordType::BinaryArray: {
            const std::int32_t id = Int32();
            if (Byte() != 0 || Int32() != 1) {
                Fail("an array that is not single and of rank 1");
            }
            // Not checked against what is left, because runs of nulls let a short stream describe
            // a long array. The budget limits it instead.
            const std::int32_t length = Int32();
            if (length < 0) {
                Fail("an array of negative length");
            }
            const Slot element = ReadSlotInfo(static_cast<BinaryType>(Byte()));
            ReadArray(id, static_cast<std::size_t>(length), element, depth);
            return id;
        }
        case RecordType::ArraySinglePrimitive: {
            const std::int32_t id = Int32();
            const std::int32_t length = Int32();
            const PrimitiveType primitive = Primitive();
            // Primitive arrays have no null runs, so here the length can be checked at once. With
            // 40 bytes left, an array of Int64 may have at most 40 / 8 = 5 elements.
            if (length < 0 || static_cast<std::size_t>(length) > (_bytes.size() - _at) / PrimitiveSize(primitive)) {
                Fail("a count exceeds the stream");
            }
            ReadArray(id, static_cast<std::size_t>(length),
                      {.binary = BinaryType::Primitive, .primitive = primitive, .name = {}, .library = {}}, depth);
            return id;
        }
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            const std::int32_t id = Int32();
            const std::int32_t length = Int32();
            if (length < 0) {
                Fail("an array of negative length");
            }
            const bool strings = type == RecordType::ArraySingleString;
            ReadArray(id, static_cast<std::size_t>(length),
                      {.binary = strings ? BinaryType::String : BinaryType::Object,
                       .primitive = {},
                       .name = {},
                       .library = {}},
                      depth);
            return id;
        }
        default:
            Fail(fmt::format("a record of type {} where an object belongs", static_cast<int>(type)));
        }
    }

    // Reads one value per slot, which keeps the values in step with the class's members. The
    // object is registered after its members, which is harmless because ids are not looked up
    // until building starts.
    void ReadInstance(std::int32_t id, std::shared_ptr<const ClassInfo> info, int depth) {
        Object object{.kind = Object::Kind::Instance, .info = info, .text = {}, .element = {}, .values = {}};
        for (const Slot& slot : info->slots) {
            object.values.push_back(ReadValue(slot, depth));
        }
        Register(id, std::move(object));
    }

    void ReadArray(std::int32_t id, std::size_t length, const Slot& element, int depth) {
        Register(id, {.kind = Object::Kind::Array,
                      .info = {},
                      .text = {},
                      .element = element,
                      .values = ReadElements(length, element, depth)});
    }

    // Building the values from the objects.

    const Object& Find(std::int32_t id) const {
        const auto found = _objects.find(id);
        if (found == _objects.end()) {
            Fail("a reference to an object that the stream lacks");
        }
        return found->second;
    }

    // Gives null when the class has no such member, which callers treat as an error or, for the
    // pairs of a map, as an empty map. The index serves both lists since they run in parallel.
    static const Raw* Member(const Object& object, std::string_view name) {
        const auto& members = object.info->members;
        for (std::size_t index = 0; index < members.size(); ++index) {
            if (members[index] == name) {
                return &object.values[index];
            }
        }
        return nullptr;
    }

    /// The type of a value slot; arrays are no values.
    static StoredType SlotType(const Slot& slot) {
        switch (slot.binary) {
        case BinaryType::Primitive:
            return StoredType::Primitive(slot.primitive);
        case BinaryType::String:
            return StoredType::String();
        case BinaryType::Object:
            return StoredType::Object();
        case BinaryType::SystemClass:
            return ParseTypeName(slot.name, {}, 0);
        case BinaryType::Class:
            return ParseTypeName(slot.name, slot.library, 0);
        default:
            Fail("an array where a value belongs");
        }
    }

    /// What building a class's instances takes each time: the record's type and its members' names and types,
    /// which every built record copies.
    struct ClassShape {
        StoredType type;
        std::vector<StoredType> slots;       ///< Of a record's members.
        std::size_t names = 0;               ///< The bytes of the names that a built record holds.
        std::optional<StoredType> pairValue; ///< Of a map's pair class, the type of its values.
    };

    // Parses the class name once and keeps the result, keyed by the address of the class
    // description, which its shared pointer keeps alive. The reference returned stays valid while
    // deeper calls add shapes, as an unordered_map does not move its elements.
    const ClassShape& Shape(const ClassInfo& info) {
        const auto known = _shapes.find(&info);
        if (known != _shapes.end()) {
            return known->second;
        }
        ClassShape shape;
        // Pairs are recognised before ParseTypeName is called, which would refuse their name. Such
        // a shape has a pair value and no useful type, so Build must test for it before it looks
        // at the type.
        if (const auto arguments = GenericArguments(info.name, PairName); arguments && info.library.empty()) {
            if (arguments->size() != 2 || ParseQualifiedName((*arguments)[0], 0) != StoredType::String()) {
                Fail("a map entry of another type than its map");
            }
            shape.pairValue = ParseQualifiedName((*arguments)[1], 0);
            return _shapes.emplace(&info, std::move(shape)).first->second;
        }
        shape.type = ParseTypeName(info.name, info.library, 0);
        if (shape.type.kind != StoredType::Kind::Record && shape.type.kind != StoredType::Kind::List &&
            shape.type.kind != StoredType::Kind::Map) {
            Fail(fmt::format("\"{}\" is no class that stores hold", info.name));
        }
        if (shape.type.kind == StoredType::Kind::Record) {
            // Counts the class, library, member and type names. An object that refers back to its
            // class takes few bytes in the stream but copies these names when built, so
            // BuildRecord charges for them per record.
            shape.names = info.name.size() + info.library.size();
            for (std::size_t index = 0; index < info.slots.size(); ++index) {
                shape.slots.push_back(SlotType(info.slots[index]));
                shape.names +=
                    info.members[index].size() + shape.slots.back().name.size() + shape.slots.back().library.size();
            }
        }
        return _shapes.emplace(&info, std::move(shape)).first->second;
    }

    /// The type of an array's elements, read once per array.
    const StoredType& ElementType(const Object& array) {
        const auto known = _elements.find(&array);
        if (known != _elements.end()) {
            return known->second;
        }
        return _elements.emplace(&array, SlotType(array.element)).first->second;
    }

    // The bytes that a primitive is charged for when built; a value that is no primitive counts as
    // one.
    static std::size_t WrittenSize(const StoredValue& primitive) {
        const StoredType type = primitive.Type();
        return type.kind == StoredType::Kind::Primitive ? PrimitiveSize(type.primitive) : 1;
    }

    /// Every value built is paid for with what it takes written out whole, so that a value that the stream refers to
    /// from many places is paid for at every place.
    StoredValue Build(const Raw& raw, const StoredType& slot, int depth) {
        if (raw.kind == Raw::Kind::Null) {
            Spend(1);
            return nullptr;
        }
        if (raw.kind == Raw::Kind::Primitive) {
            // A slot of type Object takes any primitive; otherwise the types must match exactly.
            // An Int32 is not widened for an Int64 slot.
            if (slot.kind != StoredType::Kind::Object && slot != raw.primitive.Type()) {
                Fail("a primitive in a slot of another type");
            }
            Spend(WrittenSize(raw.primitive));
            return raw.primitive;
        }
        if (depth > MaxDepth) {
            Fail("the graph is nested too deeply");
        }
        // The record byte and the four-byte id that a reference or a string object takes. A string
        // pays for its text as well.
        Spend(5);
        const Object& object = Find(raw.id);
        if (object.kind == Object::Kind::String) {
            if (slot.kind != StoredType::Kind::Object && slot.kind != StoredType::Kind::String) {
                Fail("a string in a slot of another type");
            }
            Spend(object.text.size());
            return object.text;
        }
        if (object.kind != Object::Kind::Instance) {
            Fail("an array where a value belongs");
        }
        const ClassShape& shape = Shape(*object.info);
        if (shape.pairValue) {
            Fail("a map entry where a value belongs");
        }
        const StoredType& type = shape.type;
        if (slot.kind != StoredType::Kind::Object && slot != type) {
            Fail(fmt::format("a {} in a slot of {}", type.ToString(), slot.ToString()));
        }
        // Holds the ids on the path from the root to this object. Meeting one again means a cycle,
        // which could never be finished. Two references side by side to one object are fine,
        // because the id is erased once the object is built.
        if (!_building.insert(raw.id).second) {
            Fail("the graph contains itself");
        }
        StoredValue built;
        switch (type.kind) {
        case StoredType::Kind::Map:
            built = BuildMap(object, *type.element, depth);
            break;
        case StoredType::Kind::List:
            built = BuildList(object, *type.element, depth);
            break;
        default:
            built = BuildRecord(object, shape, depth);
            break;
        }
        _building.erase(raw.id);
        return built;
    }

    // Takes the pointer that Member gives, so a missing member, a null and an in-place primitive
    // all end in the same error.
    const Object& Array(const Raw* raw) const {
        if (!raw || raw->kind != Raw::Kind::Reference) {
            Fail("a collection without its array");
        }
        const Object& array = Find(raw->id);
        if (array.kind != Object::Kind::Array) {
            Fail("a collection whose items are no array");
        }
        return array;
    }

    // Uses just the pairs of the stored map. Its version, comparer and hash size are read from the
    // stream but not looked at, and the entries keep the order of the array.
    StoredValue BuildMap(const Object& object, const StoredType& valueType, int depth) {
        StoredMap map{.value = valueType, .entries = {}};
        const Raw* pairs = Member(object, "KeyValuePairs");
        // An empty map is written without this member, so its absence means no entries and is no
        // error.
        if (!pairs || pairs->kind == Raw::Kind::Null) {
            return map;
        }
        const Object& array = Array(pairs);
        std::unordered_set<std::string> keys;
        for (const Raw& element : array.values) {
            if (element.kind != Raw::Kind::Reference) {
                Fail("a map entry that is no pair");
            }
            const Object& pair = Find(element.id);
            if (pair.kind != Object::Kind::Instance) {
                Fail("a map entry that is no pair");
            }
            const ClassShape& shape = Shape(*pair.info);
            if (!shape.pairValue) {
                Fail("a map entry that is no pair");
            }
            // The pair's class names its value type independently of the map's class, so the two
            // have to be compared before values are built as that type.
            if (*shape.pairValue != valueType) {
                Fail("a map entry of another type than its map");
            }
            const Raw* key = Member(pair, "key");
            const Raw* value = Member(pair, "value");
            if (!key || !value) {
                Fail("a map entry without its key or value");
            }
            // Pays for the pair object itself, which does not pass through Build. The key and the
            // value pay on their own.
            Spend(5);
            StoredValue builtKey = Build(*key, StoredType::String(), depth + 1);
            const auto* text = builtKey.As<std::string>();
            // A null passes Build whatever the slot, so a null key has to be caught here.
            if (!text) {
                Fail("a map entry whose key is null");
            }
            map.entries.emplace_back(*text, Build(*value, valueType, depth + 1));
            // The set exists just to find repeated keys; the entries are a sequence and would
            // accept them.
            if (!keys.insert(map.entries.back().first).second) {
                Fail("a map holds a key twice");
            }
        }
        return map;
    }

    // The array may be longer than the list, as a list keeps spare capacity. With a size of 3 and
    // an array of 4, the first three elements are built and the fourth is ignored.
    StoredValue BuildList(const Object& object, const StoredType& elementType, int depth) {
        const Object& array = Array(Member(object, "_items"));
        const Raw* size = Member(object, "_size");
        const auto* count = size ? size->primitive.As<std::int32_t>() : nullptr;
        if (!count || *count < 0 || static_cast<std::size_t>(*count) > array.values.size()) {
            Fail("a list's size does not fit its array");
        }
        // The array declares its own element type apart from the list's class. Both must agree
        // before its elements are built as that type.
        if (ElementType(array) != elementType) {
            Fail("a list's array holds another type");
        }
        StoredList list{.element = elementType, .items = {}};
        for (std::size_t index = 0; index < static_cast<std::size_t>(*count); ++index) {
            list.items.push_back(Build(array.values[index], elementType, depth + 1));
        }
        return list;
    }

    // Values, members and slots share one index: ReadInstance reads one value per slot, and Shape
    // makes one type per slot. The names are paid for before they are copied.
    StoredValue BuildRecord(const Object& object, const ClassShape& shape, int depth) {
        Spend(shape.names);
        StoredRecord record{.className = shape.type.name, .library = shape.type.library, .members = {}};
        const ClassInfo& info = *object.info;
        for (std::size_t index = 0; index < info.members.size(); ++index) {
            StoredValue value = Build(object.values[index], shape.slots[index], depth + 1);
            record.members.push_back({info.members[index], shape.slots[index], std::move(value)});
        }
        return record;
    }

    std::string_view _bytes;
    // Never passes the end of the bytes. Take checks before it advances, and NullRun steps over a
    // byte that it has just seen; the subtractions elsewhere rely on that.
    std::size_t _at = 0;
    // Counts values during the first pass. Read sets it anew before building, when it counts
    // bytes.
    std::size_t _budget;
    std::unordered_map<std::int32_t, std::string> _libraries;
    // Keyed by the id of the object whose record described the class, which is what a ClassWithId
    // record names.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> _classes;
    std::unordered_map<std::int32_t, Object> _objects;
    std::unordered_map<const ClassInfo*, ClassShape> _shapes;
    std::unordered_map<const Object*, StoredType> _elements;
    std::unordered_set<std::int32_t> _building;
    // Selects the message that Spend gives; the budget itself works the same in both passes.
    bool _expanding = false;
};

// Writing.

class Writer {
public:
    std::string Write(const StoredValue& root) {
        const StoredType type = root.Type();
        if (type.kind != StoredType::Kind::Record && type.kind != StoredType::Kind::List &&
            type.kind != StoredType::Kind::Map) {
            Fail("only a record, a list or a map can be the root of a graph");
        }
        Byte(RecordType::Header);
        // The id is handed out before the root is written, as the header must name it. The same
        // holds for queued objects, whose ids are written as references first.
        const std::int32_t rootId = NewId();
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        _pending.push_back({rootId, Pending::Kind::Value, &root});
        while (!_pending.empty()) {
            // Copied before it is removed, because the removal destroys the queue's element and
            // WritePending adds new ones.
            const Pending next = _pending.front();
            _pending.pop_front();
            WritePending(next);
        }
        Byte(RecordType::MessageEnd);
        // Pads with zeros to a power of two of at least 256 bytes: 300 bytes grow to 512, and
        // exactly 256 stay as they are. Reader stops at the end record, so the padding is not part
        // of the graph.
        std::size_t capacity = 256;
        while (capacity < _out.size()) {
            capacity *= 2;
        }
        _out.resize(capacity, '\0');
        return std::move(_out);
    }

private:
    // An object whose id is already in the stream but whose record is yet to be written. Comparer,
    // Pairs and Items point at the map or list that they belong to. The pointers lead into the
    // graph given to Write, which must stay unchanged until it returns.
    struct Pending {
        enum class Kind : std::uint8_t { Value, Comparer, Pairs, Items };

        std::int32_t id;
        Kind kind;
        const StoredValue* value;
    };

    // Describes a member for ClassHeader. The name is a view, so the record member or literal
    // behind it must outlive the definition.
    struct MemberDefinition {
        std::string_view name;
        StoredType type;
        bool array = false; ///< An array of `type`.
    };

    std::int32_t NewId() { return _nextId++; }

    template <class T>
    void Fixed(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        _out.append(bytes, sizeof(T));
    }

    void Byte(std::uint8_t value) { _out.push_back(static_cast<char>(value)); }
    void Byte(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Byte(BinaryType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Byte(PrimitiveType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t value) { Fixed(value); }

    void Text(std::string_view text) {
        if (text.size() > INT32_MAX) {
            Fail("a string is too long");
        }
        auto length = static_cast<std::uint32_t>(text.size());
        // Writes the lowest seven bits first and sets the high bit while more follow: 300 becomes
        // 0xAC 0x02. The loop runs at least once, so an empty text still gets its length byte of
        // 0.
        do {
            Byte(static_cast<std::uint8_t>((length & 0x7f) | (length > 0x7f ? 0x80 : 0)));
            length >>= 7;
        } while (length != 0);
        _out.append(text);
    }

    void PrimitiveValue(const StoredValue& value) {
        std::visit(
            [&]<class T>(const T& held) {
                if constexpr (std::same_as<T, bool>) {
                    Byte(held ? 1 : 0);
                } else if constexpr (std::same_as<T, Engine::DateTime>) {
                    // The range check also protects the kind, since the upper bits of a negative
                    // number would run into the two bits where the kind goes.
                    if (held.ticks < 0 || held.ticks > Engine::DateTime::MaxTicks) {
                        Fail("a date lies beyond the calendar");
                    }
                    Fixed(static_cast<std::uint64_t>(held.ticks) | (static_cast<std::uint64_t>(held.kind) << 62));
                } else if constexpr (StoredPrimitive<T>) {
                    Fixed(held);
                } else {
                    // Reached for a value that holds no primitive type, such as a string, a list
                    // or null.
                    Fail("no primitive");
                }
            },
            value.Get());
    }

    // Gives the id of a library and writes its record the first time. That record goes out at
    // once, so this must be called before the class or array record that needs the id has begun;
    // inside it, it would break the record apart.
    std::int32_t Library(const std::string& library) {
        const auto known = _libraries.find(library);
        if (known != _libraries.end()) {
            return known->second;
        }
        const std::int32_t id = NewId();
        Byte(RecordType::Library);
        Int32(id);
        Text(library + std::string(LibraryVersion));
        _libraries.emplace(library, id);
        return id;
    }

    // Records count as classes of a library, lists and maps as system classes. An array of either
    // has no binary type of its own and is told apart by the "[]" that SlotInfo adds to the name.
    static BinaryType SlotBinary(const MemberDefinition& member) {
        switch (member.type.kind) {
        case StoredType::Kind::Primitive:
            return member.array ? BinaryType::PrimitiveArray : BinaryType::Primitive;
        case StoredType::Kind::String:
            return member.array ? BinaryType::StringArray : BinaryType::String;
        case StoredType::Kind::Object:
            return member.array ? BinaryType::ObjectArray : BinaryType::Object;
        case StoredType::Kind::Record:
            return BinaryType::Class;
        default:
            return BinaryType::SystemClass;
        }
    }

    /// What follows the binary types of all members: the primitive's type or the class's name.
    void SlotInfo(const MemberDefinition& member) {
        const StoredType& type = member.type;
        const std::string_view suffix = member.array ? "[]" : "";
        switch (type.kind) {
        case StoredType::Kind::Primitive:
            Byte(type.primitive);
            return;
        case StoredType::Kind::String:
        case StoredType::Kind::Object:
            return;
        case StoredType::Kind::Record:
            Text(type.name + std::string(suffix));
            // Throws when the library has not been written yet, so callers run Library first. It
            // cannot be done here, in the middle of a record.
            Int32(_libraries.at(type.library));
            return;
        default:
            Text(TypeName(type) + std::string(suffix));
            return;
        }
    }

    /// A class record the first time, a reference to it afterwards.
    void ClassHeader(std::int32_t id, const std::string& name, const std::string& library,
                     const std::vector<MemberDefinition>& members) {
        // The key holds the members' names and types as well as the class name, so two records of
        // one class with different members get a description each. Later objects refer to the id
        // of the first object with the same key.
        std::string key = library + '|' + name;
        for (const MemberDefinition& member : members) {
            key += fmt::format("|{}:{}{}", member.name, member.type.ToString(), member.array ? "[]" : "");
        }
        if (const auto known = _classes.find(key); known != _classes.end()) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(known->second);
            return;
        }
        // These libraries have to stand in the stream before the class record starts, because
        // SlotInfo writes their ids inside it.
        for (const MemberDefinition& member : members) {
            if (member.type.kind == StoredType::Kind::Record) {
                Library(member.type.library);
            }
        }
        const std::int32_t libraryId = library.empty() ? 0 : Library(library);
        Byte(library.empty() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        Int32(id);
        Text(name);
        Int32(static_cast<std::int32_t>(members.size()));
        for (const MemberDefinition& member : members) {
            Text(member.name);
        }
        // The binary types of all members come first and their details follow in a second round.
        // Reader expects this order, and writing both per member would make the record unreadable.
        for (const MemberDefinition& member : members) {
            Byte(SlotBinary(member));
        }
        for (const MemberDefinition& member : members) {
            SlotInfo(member);
        }
        if (!library.empty()) {
            Int32(libraryId);
        }
        _classes.emplace(std::move(key), id);
    }

    // Leaves the id in the stream and queues the object to be written later. As the queue is first
    // in, first out, objects appear in the order of their references.
    void Reference(const StoredValue& value, Pending::Kind kind = Pending::Kind::Value) {
        const std::int32_t id = NewId();
        Byte(RecordType::MemberReference);
        Int32(id);
        _pending.push_back({id, kind, &value});
    }

    // Strings are written in place with an id of their own. Equal strings are written again each
    // time, so nothing refers back to that id.
    void String(const std::string& text) {
        Byte(RecordType::ObjectString);
        Int32(NewId());
        Text(text);
    }

    // Chooses the form by the declared slot, in the way that ReadValue expects. Primitive slots
    // get bare bytes, and the other slots begin with a record byte.
    void SlotValue(const StoredType& slot, const StoredValue& value) {
        const StoredType type = value.Type();
        if (slot.kind == StoredType::Kind::Primitive) {
            if (type != slot) {
                Fail(fmt::format("a stored {} in a slot of {}", type.ToString(), slot.ToString()));
            }
            PrimitiveValue(value);
            return;
        }
        // Tested before the types are compared, so a null is accepted in a slot of a string, list,
        // map or record type.
        if (value.IsNull()) {
            Byte(RecordType::ObjectNull);
            return;
        }
        if (slot.kind != StoredType::Kind::Object && type != slot) {
            Fail(fmt::format("a stored {} in a slot of {}", type.ToString(), slot.ToString()));
        }
        if (type.kind == StoredType::Kind::Primitive) {
            // In a slot of type Object the reader cannot know the primitive's type, so a record
            // with the type code goes before the value.
            Byte(RecordType::MemberPrimitiveTyped);
            Byte(type.primitive);
            PrimitiveValue(value);
        } else if (const auto* text = value.As<std::string>()) {
            String(*text);
        } else {
            Reference(value);
        }
    }

    // The smallest odd prime that is at least the count and at least 3. A count of 8 starts at 8 |
    // 1 = 9, which 3 divides, so the result is 11. Counts of 0 to 3 all give 3, but callers handle
    // an empty map themselves.
    static std::int32_t HashSize(std::size_t count) {
        for (std::size_t candidate = std::max<std::size_t>(count, 3) | 1;; candidate += 2) {
            bool prime = true;
            for (std::size_t divisor = 3; divisor * divisor <= candidate && prime; divisor += 2) {
                prime = candidate % divisor != 0;
            }
            if (prime) {
                return static_cast<std::int32_t>(candidate);
            }
        }
    }

    // Lengths are signed 32-bit numbers in the stream, and Reader refuses negative ones, so a
    // larger size must fail here instead of wrapping.
    static std::int32_t Length(std::size_t size) {
        if (size > INT32_MAX) {
            Fail("a collection is too large");
        }
        return static_cast<std::int32_t>(size);
    }

    void WritePending(const Pending& pending) {
        switch (pending.kind) {
        case Pending::Kind::Comparer:
            // The comparer has no members, so its class record is the whole object. Reader
            // registers it but does not build it, since a map's comparer is not looked at.
            ClassHeader(pending.id, ComparerTypeName(), {}, {});
            return;
        case Pending::Kind::Pairs:
            WritePairs(pending.id, *pending.value->Map());
            return;
        case Pending::Kind::Items:
            WriteItems(pending.id, *pending.value->List());
            return;
        case Pending::Kind::Value:
            break;
        }
        const StoredValue& value = *pending.value;
        if (const StoredMap* map = value.Map()) {
            // The values below follow the order of the members in MapHeader: version, comparer,
            // hash size and, for a filled map, the pairs. The number of entries serves as the
            // version.
            MapHeader(pending.id, TypeName(value.Type()), map->value, !map->entries.empty());
            Int32(Length(map->entries.size()));
            Reference(value, Pending::Kind::Comparer);
            Int32(map->entries.empty() ? 0 : HashSize(map->entries.size()));
            if (!map->entries.empty()) {
                Reference(value, Pending::Kind::Pairs);
            }
        } else if (const StoredList* list = value.List()) {
            if (list->element.kind == StoredType::Kind::Record) {
                // WriteItems later writes the library's id into the array record through SlotInfo,
                // which requires the library to be known by then.
                Library(list->element.library);
            }
            const auto int32 = StoredType::Primitive(PrimitiveType::Int32);
            ClassHeader(pending.id, TypeName(value.Type()), {},
                        {{"_items", list->element, true}, {"_size", int32}, {"_version", int32}});
            // Matches the three members declared above: the items as a reference, then the count
            // as the size and again as the version.
            Reference(value, Pending::Kind::Items);
            Int32(Length(list->items.size()));
            Int32(Length(list->items.size()));
        } else if (const StoredRecord* record = value.Record()) {
            std::vector<MemberDefinition> members;
            members.reserve(record->members.size());
            for (const StoredMember& member : record->members) {
                // Members are declared with their own type and not with the type of the value they
                // hold. A member of type Object therefore stays one, whatever it contains at the
                // moment.
                members.push_back({member.name, member.type});
            }
            ClassHeader(pending.id, record->className, record->library, members);
            for (const StoredMember& member : record->members) {
                SlotValue(member.type, member.value);
            }
        }
    }

    /// A map's members are typed by the format's own rules: the comparer and the pairs are system classes.
    void MapHeader(std::int32_t id, const std::string& name, const StoredType& valueType, bool filled) {
        // Being filled is part of the key because it changes the class description: an empty map
        // has three members and a filled one four. A filled map that reused the description of an
        // empty one would have a value too many.
        const std::string key = fmt::format("map|{}|{}", name, filled);
        if (const auto known = _classes.find(key); known != _classes.end()) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(known->second);
            return;
        }
        Byte(RecordType::SystemClassWithMembersAndTypes);
        Int32(id);
        Text(name);
        Int32(filled ? 4 : 3);
        Text("Version");
        Text("Comparer");
        Text("HashSize");
        if (filled) {
            Text("KeyValuePairs");
        }
        Byte(BinaryType::Primitive);
        Byte(BinaryType::SystemClass);
        Byte(BinaryType::Primitive);
        if (filled) {
            Byte(BinaryType::SystemClass);
        }
        Byte(PrimitiveType::Int32);
        Text(ComparerTypeName());
        Byte(PrimitiveType::Int32);
        if (filled) {
            Text(PairTypeName(valueType) + "[]");
        }
        _classes.emplace(key, id);
    }

    void WritePairs(std::int32_t id, const StoredMap& map) {
        // Written before the array record begins. The first pair's ClassHeader then finds the
        // library known, and no library record lands between the array's elements.
        if (map.value.kind == StoredType::Kind::Record) {
            Library(map.value.library);
        }
        const std::string pairName = PairTypeName(map.value);
        Byte(RecordType::BinaryArray);
        Int32(id);
        Byte(0);
        Int32(1);
        Int32(Length(map.entries.size()));
        Byte(BinaryType::SystemClass);
        Text(pairName);
        for (const auto& [key, value] : map.entries) {
            // Pairs take negative ids, made from the same counter, so they cannot collide with
            // other objects. The first pair describes the class, and later ones name its negative
            // id as their class.
            ClassHeader(-NewId(), pairName, {}, {{"key", StoredType::String()}, {"value", map.value}});
            String(key);
            SlotValue(map.value, value);
        }
    }

    // Primitive, string and object arrays have short records of their own. Other elements need the
    // general array record, which names their class. An array of primitives then holds bare values
    // one after the other, while other elements begin with a record byte.
    void WriteItems(std::int32_t id, const StoredList& list) {
        const StoredType& element = list.element;
        const std::int32_t length = Length(list.items.size());
        switch (element.kind) {
        case StoredType::Kind::Primitive:
            Byte(RecordType::ArraySinglePrimitive);
            Int32(id);
            Int32(length);
            Byte(element.primitive);
            break;
        case StoredType::Kind::String:
        case StoredType::Kind::Object:
            Byte(element.kind == StoredType::Kind::String ? RecordType::ArraySingleString
                                                          : RecordType::ArraySingleObject);
            Int32(id);
            Int32(length);
            break;
        default:
            Byte(RecordType::BinaryArray);
            Int32(id);
            Byte(0);
            Int32(1);
            Int32(length);
            // The definition has no name and is not marked as an array: it describes a single
            // element, so the class name goes out without "[]".
            Byte(SlotBinary({{}, element}));
            SlotInfo({{}, element});
            break;
        }
        for (const StoredValue& item : list.items) {
            SlotValue(element, item);
        }
    }

    std::string _out;
    // One counter numbers objects, strings, pairs and libraries alike, so an id is not handed out
    // twice within a stream. It starts at 1, which becomes the root's id.
    std::int32_t _nextId = 1;
    std::deque<Pending> _pending;
    // From the key built in ClassHeader or MapHeader to the id of the object whose record
    // described the class.
    std::map<std::string, std::int32_t> _classes;
    std::map<std::string, std::int32_t> _libraries;
};

} // namespace

namespace CordelUtils {

// Throws StoreFormatError when the root is no record, list or map, or when a value does not fit
// the declared type of its slot.
std::string SerializeValue(const StoredValue& root) {
    return Writer().Write(root);
}

// The result owns its data, so the bytes need to live just until this returns. Bytes after the end
// record are ignored, which lets the padded output of SerializeValue be passed back unchanged.
StoredValue DeserializeValue(std::string_view bytes) {
    return Reader(bytes).Read();
}

} // namespace CordelUtils
} // namespace TarnwickGames::CordelModule
