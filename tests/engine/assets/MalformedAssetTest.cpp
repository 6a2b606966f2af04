/*
 * Feeds broken JSON to the asset and template loaders and checks that each failure gives one
 * precise error and leaves no objects behind. Tuning and Aim are small types whose fields cover
 * the kinds of value a file can hold. The tests are tables of Case: ErrorsOf stores the content as
 * a file, loads it twice and returns what was logged, and Check compares that with the expected
 * parts. The types and the valid template Good are registered in the fixture's constructor, before
 * ErrorsOf starts the runtime.
 */
#include "engine/assets/Fields.h"
#include "support/RuntimeTest.h"

#include <fmt/core.h>

namespace Tests {
namespace {

enum class Mood { Calm, Angry };
// The argument only selects the overload for this enum and its value is not used. The names stand
// in the order of the enumerators, and errors list them in that order.
constexpr auto NamesOf(Mood) {
    return SequentialNames<Mood>("Calm", "Angry");
}

// The order of the Add calls is visible in the results: the error for an unknown field lists the
// names as they were added, beginning with speed, count and mood.
struct Tuning : Asset {
    void Describe(Fields& fields) override {
        fields.Add("speed", speed);
        fields.Add("count", count);
        fields.Add("mood", mood);
        fields.Add("steps", steps);
        fields.Add("next", next);
    }

    float speed = 1;
    int count = 0;
    Mood mood = Mood::Calm;
    std::vector<int> steps;
    // A file can give this either as the name of another asset or as an object written in place.
    // The cases use both forms, and a name that leads back to the file itself must be refused.
    std::shared_ptr<Tuning> next;
};

struct Aim : Component {
    void Describe(Fields& fields) override {
        fields.Add("target", target);
        fields.Add("tuning", tuning);
    }

    // Filled from a text: a plain name refers to an object within the template, and a name with a
    // leading @ refers to another template.
    Handle<SceneObject> target;
    std::shared_ptr<Tuning> tuning;
};

struct Case {
    std::string_view content;
    Strings expected; ///< What the one error says, in order.
};

struct MalformedAsset : RuntimeTest {
    MalformedAsset() {
        AddTypes<Tuning, Aim>();
        // Good has a child called Muzzle and none called Barrel, which the cases about overrides
        // rely on.
        SetAsset("Good.json", R"({"children": [{"name": "Muzzle"}]})");
    }

    /// Loads the content as the file `path`.json, twice, and returns the errors logged.
    /// What a failed load has built is gone by the end of the frame.
    template <class Load>
    Strings ErrorsOf(std::string_view path, std::string_view content, Load load) {
        SetAsset(fmt::format("{}.json", path), std::string(content));
        Start();
        // Good is loaded before the live objects are counted. Some cases build on it, and if it
        // were first loaded by them, its cached objects would look like leftovers of the failed
        // load.
        Resources::LoadTemplate("Good"); // stays cached
        Frames();
        const std::size_t live = runtime->Objects().LiveCount();
        // Clearing the log here limits the returned errors to those of the two loads below.
        log->Clear();
        EXPECT_FALSE(load());
        // The second load must fail like the first but without a second message, since Check
        // accepts exactly one error for both.
        EXPECT_FALSE(load());
        Frames();
        EXPECT_EQ(runtime->Objects().LiveCount(), live);
        return log->Errors();
    }

    // Searches for each part only behind the end of the previous one, so the file, the place and
    // the expectation must appear in that order, with any text between them. It returns nothing
    // because the ASSERT macros need a void function, and they leave only Check, so the remaining
    // cases still run.
    static void Check(const Strings& errors, const Case& test) {
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        std::size_t from = 0;
        for (const std::string& part : test.expected) {
            const std::size_t found = errors[0].find(part, from);
            ASSERT_NE(found, std::string::npos) << '"' << part << "\" in " << errors[0];
            from = found + part.size();
        }
    }
};

TEST_F(MalformedAsset, ADataAssetFailsWithOneErrorNamingTheFileThePlaceAndTheExpectation) {
    // Places are written as paths from the root of the file, with list items counted from 0, so
    // "two" is at /steps/1. Syntax errors have no such path and give line and column instead:
    // column 13 of the first case is the closing brace after the stray comma. The number 1e300 is
    // valid JSON but exceeds the range of a float. Aim is a known type, yet it is a component and
    // cannot be loaded as an asset.
    const Case cases[] = {
        {R"({"speed": 1,})", {"Config/Tuning.json", "line 1, column 13", "expected string literal"}},
        {R"({"speed": "fast"})", {"Config/Tuning.json at /speed", "expected a number, found \"fast\""}},
        {R"({"speed": 1e300})", {"Config/Tuning.json at /speed", "expected a number within single precision"}},
        {R"({"count": 1.5})", {"Config/Tuning.json at /count", "expected a whole number from"}},
        {R"({"sped": 2})", {"Config/Tuning.json at /sped", "unknown field, expected one of: speed count mood"}},
        {R"({"mood": "Sideways"})", {"Config/Tuning.json at /mood", "expected one of Calm Angry"}},
        {R"({"steps": [1, "two"]})", {"Config/Tuning.json at /steps/1", "expected a whole number"}},
        {R"({"steps": {"one": 1}})", {"Config/Tuning.json at /steps", "expected a list"}},
        {R"({"next": "Config/Missing"})", {"Config/Tuning.json at /next", "there is no asset \"Config/Missing\""}},
        {R"({"next": {"speed": true}})", {"Config/Tuning.json at /next/speed", "expected a number, found true"}},
        {R"({"next": "Config/Tuning"})", {"Config/Tuning.json at /next", "refers to itself"}},
        {R"({"type": "Nothing"})", {"Config/Tuning.json at /type", "expected the name of a known type"}},
        {R"({"type": "Aim"})", {"Config/Tuning.json at /", "expected a kind of asset"}},
        {"[1, 2]", {"Config/Tuning.json at /", "expected an object, found [1,2]"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.content);
        Check(ErrorsOf("Config/Tuning", test.content, [] { return Resources::Load<Tuning>("Config/Tuning"); }), test);
    }
}

TEST_F(MalformedAsset, ATemplateFailsWithOneErrorAndLeavesNothingBehind) {
    // The keys of a template object are its own fields, such as layer or children, or the names of
    // components. Tuning is registered but is no component, so it gets a different message from a
    // name nobody knows. Overrides are keyed by the name of an object in the base template, and
    // their errors name Turret.json, where the override is written, not Good.json.
    const Case cases[] = {
        {R"({"Nothing": {}})", {"Turret.json at /Nothing", "unknown component"}},
        {R"({"Aim#0": {}})", {"Turret.json at /Aim#0", "unknown component"}},
        {R"({"Tuning": {}})", {"Turret.json at /Tuning", "not a component"}},
        {R"({"colour": "red"})", {"Turret.json at /colour", "unknown field, expected a component or one of"}},
        {R"({"Aim": {"aim": 1}})", {"Turret.json at /Aim/aim", "unknown field, expected one of: target tuning"}},
        {R"({"children": [{"name": "gun", "Aim": {"target": "Nowhere"}}]})",
         {"Turret.json at /children/0/Aim/target", "there is no object \"Nowhere\""}},
        {R"({"Aim": {"target": "@Missing"}})", {"Turret.json at /Aim/target", "there is no template \"Missing\""}},
        {R"({"Aim": {"target": 5}})", {"Turret.json at /Aim/target", "expected a text, found 5"}},
        {R"({"Aim": {"tuning": {"mood": 3}}})", {"Turret.json at /Aim/tuning/mood", "expected one of Calm Angry"}},
        {R"({"template": "Missing"})", {"Turret.json at /template", "there is no template \"Missing\""}},
        {R"({"children": [{"template": "Turret"}]})", {"Turret.json at /children/0/template", "refers to itself"}},
        {R"({"template": "Good", "overrides": {"Barrel": {"active": false}}})",
         {"Turret.json at /overrides/Barrel", "there is no object \"Barrel\" to override"}},
        {R"({"template": "Good", "overrides": {"Muzzle": {"template": "Good"}}})",
         {"Turret.json at /overrides/Muzzle/template", "cannot change an object's template"}},
        {R"({"layer": "Water"})", {"Turret.json at /layer", "there is no layer \"Water\""}},
        {R"({"position": [1, 2]})", {"Turret.json at /position", "expected a list of 3 numbers"}},
        {R"({"active": "yes"})", {"Turret.json at /active", "expected true or false"}},
        {R"({"children": {"name": "gun"}})", {"Turret.json at /children", "expected a list"}},
        {"{\"name\": \"Turret\" /* unclosed", {"Turret.json", "line 1"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.content);
        Check(ErrorsOf("Turret", test.content, [] { return Resources::LoadTemplate("Turret"); }), test);
    }
}

TEST_F(MalformedAsset, AnErrorInANestedTemplateNamesTheNestedFile) {
    // The list in place of a text is in the inner file, so the path counts from the root of
    // Inner.json and does not include the child of Outer that brought it in.
    SetAsset("Inner.json", R"({"children": [{"Aim": {"target": []}}]})");
    Check(
        ErrorsOf("Outer", R"({"children": [{"template": "Inner"}]})", [] { return Resources::LoadTemplate("Outer"); }),
        {{}, {"Inner.json at /children/0/Aim/target", "expected a text, found []"}});
}

} // namespace
} // namespace Tests
