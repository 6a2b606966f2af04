/*
 * Turns markdown into the tag-based rich text that the canvas's text component draws. md4c parses
 * the source and calls EnterBlock, LeaveBlock, EnterSpan, LeaveSpan and OnText in document order;
 * they share one Writer, which collects the output and remembers where line breaks are due. The
 * callbacks rely on enter and leave calls being paired, since the list stack is pushed in one and
 * popped in the other. MarkdownText::SetSource runs the conversion and puts the result into its
 * text component.
 */
#include "consent/privacy/MarkdownText.h"

#include "engine/assets/Fields.h"

#include <fmt/format.h>
#include <md4c.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace TarnwickGames::PrivacyPolicyPopup {
namespace {

constexpr std::string_view LinkColor = "#1E9E3A";
/// Heading sizes against the body's, from level 1 down; deeper levels take the last.
constexpr float HeadingScales[] = {1.5f, 1.25f, 1.1f};

// Spreads the code point over one to four bytes, six bits in each byte after the first. U+20AC
// takes the three-byte branch and becomes E2 82 AC. Range and surrogates are not checked here;
// Entity does that before it calls.
std::string EncodeUtf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// One open list. `next` is the number of the coming item and matters only for ordered lists; a
// list that starts at 3 counts 3, 4, 5.
struct List {
    bool ordered;
    unsigned next;
};

/// Writes the rich text while the parser walks the document.
struct Writer {
    int fontSize;
    std::string out;
    // The open lists, innermost last. The depth sets the indentation of an item, and an empty
    // stack means that blocks are set apart by a blank line.
    std::vector<List> lists;
    /// Nesting of blocks that separate their contents by a blank line, so that the first one does not.
    bool atStart = true;
    /// Inside an item the first paragraph follows the bullet on its line.
    bool itemOpened = false;
    /// A list set apart from what stands before it, whose first item then needs no break of its own.
    bool listOpened = false;

    // Writes the break in front of a block, not after it, so the result neither starts nor ends
    // with empty lines. The first call only clears atStart.
    void BreakBlock(bool tight) {
        if (atStart) {
            atStart = false;
            return;
        }
        out += tight ? "\n" : "\n\n";
    }

    void Text(std::string_view text) {
        // '<' would open a tag of the rich text: a zero-width space after it keeps any such tag unknown, so shown.
        for (const char letter : text) {
            out += letter;
            if (letter == '<') {
                out += "\u200B";
            }
        }
    }

    // Decoded characters go through Text, so an escaped '<' gets the same zero-width space as a
    // typed one. An entity that is neither in the table nor a valid number is shown as it was
    // written.
    void Entity(std::string_view entity) {
        static constexpr std::pair<std::string_view, std::string_view> Named[] = {
            {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", "\u00A0"}};
        for (const auto& [name, value] : Named) {
            if (entity == name) {
                Text(value);
                return;
            }
        }
        if (entity.starts_with("&#") && entity.ends_with(";")) {
            const bool hex = entity.size() > 3 && (entity[2] == 'x' || entity[2] == 'X');
            // Cuts off the prefix and the semicolon. `&#x41;` has 6 characters, so 2 are taken
            // from position 3: "41", read as hexadecimal, is 'A'. `&#65;` has 5, so 2 are taken
            // from position 2: "65", the same letter.
            const std::string digits(entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)));
            char* end = nullptr;
            const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // Rejects zero, values beyond Unicode and the surrogate range, which has no valid
            // UTF-8 form. A number too large for strtoul comes back as its maximum and fails the
            // upper limit too.
            if (!digits.empty() && *end == '\0' && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                Text(EncodeUtf8(static_cast<char32_t>(code)));
                return;
            }
        }
        Text(entity);
    }
};

// md4c's strings are not null-terminated, so the size has to go along with the pointer.
std::string_view Attribute(const MD_ATTRIBUTE& attribute) {
    return {attribute.text, attribute.size};
}

// Returns 0 like the other callbacks, because md4c stops parsing at any other value.
int EnterBlock(MD_BLOCKTYPE type, void* detail, void* user) {
    auto& writer = *static_cast<Writer*>(user);
    switch (type) {
    case MD_BLOCK_H: {
        writer.BreakBlock(false);
        const unsigned level = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level;
        // Level 1 takes index 0, and level 3 and deeper take index 2. With a font size of 20,
        // level 2 gives 25 and level 5 gives 22.
        const float scale = HeadingScales[std::min<std::size_t>(level, std::size(HeadingScales)) - 1];
        writer.out += fmt::format("<size={}><b>", static_cast<int>(std::lround(writer.fontSize * scale)));
        break;
    }
    case MD_BLOCK_P:
    case MD_BLOCK_CODE:
    case MD_BLOCK_HR:
        if (writer.itemOpened) {
            writer.itemOpened = false; // the item's first paragraph stays beside its bullet
        } else {
            writer.BreakBlock(!writer.lists.empty());
        }
        if (type == MD_BLOCK_HR) {
            writer.out += "\u2014\u2014\u2014";
        }
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL: {
        // An outermost list gets a blank line before it, and its first item then adds no break. A
        // nested list writes nothing here; its first item brings the line break. A paragraph "Hi"
        // before item a with nested b becomes "Hi", a blank line, "• a" and, on the next line, "
        // • b".
        if (writer.lists.empty()) {
            writer.BreakBlock(false);
            writer.listOpened = true;
        }
        writer.itemOpened = false; // a list inside an item starts on the item's next line
        const bool ordered = type == MD_BLOCK_OL;
        writer.lists.push_back({ordered, ordered ? static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start : 0});
        break;
    }
    case MD_BLOCK_LI: {
        if (!std::exchange(writer.listOpened, false)) {
            writer.BreakBlock(true);
        }
        List& list = writer.lists.back();
        // Two spaces for each list around this one, so items of an outermost list are not
        // indented.
        writer.out += std::string(2 * (writer.lists.size() - 1), ' ');
        writer.out += list.ordered ? fmt::format("{}. ", list.next++) : std::string("\u2022 ");
        writer.itemOpened = true;
        break;
    }
    default:
        break;
    }
    return 0;
}

int LeaveBlock(MD_BLOCKTYPE type, void*, void* user) {
    auto& writer = *static_cast<Writer*>(user);
    if (type == MD_BLOCK_H) {
        writer.out += "</b></size>";
    } else if (type == MD_BLOCK_UL || type == MD_BLOCK_OL) {
        writer.lists.pop_back();
    } else if (type == MD_BLOCK_LI) {
        // An item without a paragraph leaves the flag set; the next paragraph after the list would
        // then continue on the bullet's line.
        writer.itemOpened = false;
    }
    return 0;
}

// Spans other than strong and links add no tags, so emphasised text, for example, appears plain.
int EnterSpan(MD_SPANTYPE type, void* detail, void* user) {
    auto& writer = *static_cast<Writer*>(user);
    if (type == MD_SPAN_STRONG) {
        writer.out += "<b>";
    } else if (type == MD_SPAN_A) {
        // The address goes into the tag as it stands; a quote or '>' in it would end the tag early.
        std::string address(Attribute(static_cast<MD_SPAN_A_DETAIL*>(detail)->href));
        std::erase_if(address, [](char letter) { return letter == '"' || letter == '>' || letter == '<'; });
        writer.out += fmt::format("<link=\"{}\"><color={}>", address, LinkColor);
    }
    return 0;
}

int LeaveSpan(MD_SPANTYPE type, void*, void* user) {
    auto& writer = *static_cast<Writer*>(user);
    if (type == MD_SPAN_STRONG) {
        writer.out += "</b>";
    } else if (type == MD_SPAN_A) {
        writer.out += "</color></link>";
    }
    return 0;
}

int OnText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* user) {
    auto& writer = *static_cast<Writer*>(user);
    const std::string_view part(text, size);
    switch (type) {
    case MD_TEXT_BR:
        writer.out += "\n";
        break;
    // A line wrapped in the source is not a break in the text, so the words are joined by a space.
    case MD_TEXT_SOFTBR:
        writer.out += " ";
        break;
    case MD_TEXT_ENTITY:
        writer.Entity(part);
        break;
    case MD_TEXT_HTML:
        break;
    case MD_TEXT_NULLCHAR:
        writer.Text("\uFFFD");
        break;
    default:
        writer.Text(part);
        break;
    }
    return 0;
}

} // namespace

// The parser runs to its end inside this call, so the writer can live on the stack. The permissive
// autolinks flag makes plain addresses in the text into links as well.
std::string MarkdownToRichText(std::string_view markdown, int fontSize) {
    Writer writer{.fontSize = fontSize};
    const MD_PARSER parser{
        .abi_version = 0,
        .flags = MD_FLAG_NOHTML | MD_FLAG_PERMISSIVEAUTOLINKS,
        .enter_block = EnterBlock,
        .leave_block = LeaveBlock,
        .enter_span = EnterSpan,
        .leave_span = LeaveSpan,
        .text = OnText,
        .debug_log = nullptr,
        .syntax = nullptr,
    };
    md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, &writer);
    return writer.out;
}

void MarkdownText::Describe(Engine::Fields& fields) {
    fields.Add("text", _text);
    fields.Add("source", _source);
    fields.Add("bodyColor", _bodyColor);
}

// The source is kept even when there is no text component. Heading sizes are computed from the
// font size at this moment, so after a change of font size the source has to be set again.
void MarkdownText::SetSource(std::string source) {
    _source = std::move(source);
    if (Engine::Text* text = _text.Get()) {
        text->SetSupportRichText(true);
        // The body's color encloses the whole text, and a link's own color tag inside it takes
        // precedence for the link.
        text->SetText(fmt::format("<color={}>{}</color>", _bodyColor, MarkdownToRichText(_source, text->FontSize())));
    }
}

} // namespace TarnwickGames::PrivacyPolicyPopup
