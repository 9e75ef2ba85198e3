// Animation controller assets: what a well-formed one gives, and how a
// faulty one is refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"
#include "support/UnwrittenPipe.h"

namespace engine {
namespace {

// Covers the keys that are written out and, just as much, those left out: ikPass, the base layer's
// mask and the Reload state's length appear nowhere in the text, so the values checked for them
// come from the loader's own rules.
TEST(AnimControllerAsset, ReadsTheAuthoredValuesAndFillsTheDefaults) {
  const auto c = LoadAnimatorController(R"({
    "comment": "a soldier's upper body",
    "parameters": [{"name": "aim", "type": "bool", "default": true},
                   {"name": "weapon_type", "type": "float", "default": 2},
                   {"name": "reload", "type": "trigger"}],
    "clips": [{"name": "Reload", "length": 2.0,
               "events": [{"name": "ReloadEnd", "time": 1.5}]}],
    "layers": [
      {"name": "Base", "defaultState": "Aim", "states": [
        {"name": "Idle"},
        {"name": "Aim", "loop": true,
         "transitions": [{"to": "Idle", "exitTime": 0.5, "duration": 0.1}]}]},
      {"name": "Upper", "weight": 0.25, "mask": {"parts": ["Head"], "bones": ["Spine"]},
       "states": [{"name": "Reload", "clip": "Reload",
                   "events": [{"name": "ReloadStart", "normalizedTime": 0.1}]}]}]})",
                                        "soldier");
  // Fatal, because everything below reads through this pointer.
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->layers.size(), 2u);
  const AnimatorLayer& base = c->layers[0];
  const AnimatorLayer& upper = c->layers[1];
  // Neither layer mentions an IK pass. The first one gets it and the second does not, so the
  // default depends on a layer's place in the list, and swapping the layers would change it.
  EXPECT_TRUE(base.ikPass);
  EXPECT_FALSE(upper.ikPass);
  // Leaving out the mask means the whole body, not an empty set of bones.
  EXPECT_EQ(base.mask, kAllBones);
  // The mask is the union of its two lists. The body part "Head" brings in both the neck and the
  // head, and "bones" adds the spine on its own.
  EXPECT_EQ(upper.mask,
            BoneBit(HumanBone::Neck) | BoneBit(HumanBone::Head) | BoneBit(HumanBone::Spine));
  EXPECT_EQ(upper.weight, 0.25f);
  // "Aim" is deliberately the second state: an index of 1 shows that the name was looked up, where
  // 0 could also have come from falling back to the first state.
  EXPECT_EQ(base.defaultState, 1);
  // The transition gives exitTime but never says hasExitTime, so the flag must be derived from the
  // presence of the other key.
  const AnimatorTransition& t = base.states[1].transitions[0];
  EXPECT_TRUE(t.hasExitTime) << "an exit time implies hasExitTime";
  EXPECT_EQ(t.exitTime, 0.5f);
  EXPECT_EQ(t.duration, 0.1f);
  const AnimatorState& reload = upper.states[0];
  // The state gives no length and takes the 2 seconds of the clip it plays.
  EXPECT_EQ(reload.length, 2.0f);
  // The state's own event and the one on its clip end up in a single list, so one of each makes
  // two. The size is checked fatally because the lines below index into it.
  ASSERT_EQ(reload.events.size(), 2u);
  EXPECT_EQ(reload.events[0].name, "ReloadStart");
  EXPECT_EQ(reload.events[1].name, "ReloadEnd");
  // The clip's event is written in seconds and stored as a fraction of the length: 1.5 / 2.0 =
  // 0.75. The state's event was given as a fraction already.
  EXPECT_FLOAT_EQ(reload.events[1].normalizedTime, 0.75f);
  // Parameters keep the order of the text, and each default lands in the field for its type: the
  // bool in defaultBool, the float in defaultFloat.
  EXPECT_TRUE(c->parameters[0].defaultBool);
  EXPECT_EQ(c->parameters[1].defaultFloat, 2.0f);
}

// One faulty controller. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores. The reason is the text after the fixed prefix of the log
// line, matched to the letter. All three point at string literals, which live as long as the
// program, so nothing here owns memory.
struct BadCase {
  const char* name;
  const char* json;
  const char* reason;
};

// Prints the short name alone; the default would show the pointers, which differ between runs and
// say nothing about the case.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class AnimControllerRefused : public ::testing::TestWithParam<BadCase> {};

// Refusal has two sides, a null result and exactly one error in the log. A loader that carried on
// after its first complaint would fail here on the number of lines.
TEST_P(AnimControllerRefused, WithOneLogLineThatSaysWhy) {
  // Must exist before the load, or the message would be missed.
  LogCapture log;
  EXPECT_EQ(LoadAnimatorController(GetParam().json, "bad.json"), nullptr);
  // Fatal, since an empty log would make the indexing below invalid.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  // Compares the whole sentence, so a change to the loader's wording has to be made in the table
  // too. The name in quotes is the second argument of the load.
  EXPECT_EQ(log.Lines()[0].text,
            std::string("Animator controller \"bad.json\" refused: ") + GetParam().reason);
}

// A minimal valid layer the cases below break one piece at a time.
#define LAYER(states) R"({"layers": [{"name": "Base", "states": [)" states R"(]}]})"
// The same with float parameters for blends, a bool, and two clips.
#define BLEND_HEAD                                                                            \
  R"({"parameters": [{"name": "pitch", "type": "float"}, {"name": "yaw", "type": "float"}, )" \
  R"({"name": "aim", "type": "bool"}], )"                                                     \
  R"("clips": [{"name": "Level", "length": 1}, {"name": "Up", "length": 1}], )"
// Adjacent string literals are joined at compile time, so the argument must itself be a literal,
// and the result still fits the plain pointers of BadCase. The argument may hold several states
// separated by commas inside the literal.
#define BLEND(states) BLEND_HEAD R"("layers": [{"name": "Base", "states": [)" states R"(]}]})"

// Cases with two faults fix the order of the checks: UnknownParameterType and UnknownBone also
// have empty layers, yet the parameter or clip is blamed, and UnknownTopKey is reported before the
// missing "layers". In NotJson the text is 12 bytes long, so the error is at byte 13, just past
// its end. 1e39 is a valid JSON number but exceeds the largest float, about 3.4e38.
// ThresholdsOutOfOrder uses 0 twice, so equal thresholds are refused as well. The closing lambda
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimControllerRefused,
    ::testing::Values(
        BadCase{"NotJson", R"({"layers": [)", "not valid JSON at byte 13"},
        BadCase{"Empty", "", "not valid JSON at byte 1"},
        BadCase{"SpeedBeyondAFloat", LAYER(R"({"name": "Idle", "speed": 1e39})"),
                "layer \"Base\" state \"Idle\": \"speed\" is not a number within the range of "
                "a float"},
        BadCase{"FractionForAnInt",
                R"({"parameters": [{"name": "weapon", "type": "int", "default": 2.5}],
                    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})",
                "parameter \"weapon\": \"default\" is not a 32-bit integer"},
        BadCase{"NotAnObject", "[1, 2]", "the top level is not an object"},
        BadCase{"NoLayers", R"({"parameters": []})", "\"layers\" is missing or empty"},
        BadCase{"EmptyLayers", R"({"layers": []})", "\"layers\" is missing or empty"},
        BadCase{"UnknownTopKey", R"({"layer": []})", "the controller has an unknown key \"layer\""},
        BadCase{"NoStates", R"({"layers": [{"name": "Base"}]})",
                "layer \"Base\": \"states\" is missing or empty"},
        BadCase{"MisspeltKey", LAYER(R"({"name": "Idle", "lenght": 1})"),
                "layer \"Base\" state \"Idle\" has an unknown key \"lenght\""},
        BadCase{"StateWithoutName", LAYER(R"({"loop": true})"),
                "layer \"Base\" state 0 has no \"name\""},
        BadCase{"TwoStatesOneName", LAYER(R"({"name": "Idle"}, {"name": "Idle"})"),
                "layer \"Base\" has two states named \"Idle\""},
        BadCase{"UnknownDestination",
                LAYER(R"({"name": "Idle", "transitions": [{"to": "Run", "exitTime": 1}]})"),
                "layer \"Base\" state \"Idle\" transition 0 goes to an unknown state \"Run\""},
        BadCase{"TransitionWithNothingToWaitFor",
                LAYER(R"({"name": "Idle", "transitions": [{"to": "Idle"}]})"),
                "layer \"Base\" state \"Idle\" transition 0 has neither conditions nor an exit "
                "time"},
        BadCase{"UnknownParameter", LAYER(R"({"name": "Idle", "transitions": [{"to": "Idle",
                      "conditions": [{"parameter": "speed", "mode": "If"}]}]})"),
                "layer \"Base\" state \"Idle\" transition 0 condition 0 uses an unknown parameter "
                "\"speed\""},
        BadCase{"ModeDoesNotFitType",
                R"({"parameters": [{"name": "speed", "type": "float"}],
                    "layers": [{"name": "Base", "states": [{"name": "Idle", "transitions": [
                      {"to": "Idle", "conditions": [{"parameter": "speed", "mode": "If"}]}]}]}]})",
                "layer \"Base\" state \"Idle\" transition 0 condition 0: \"If\" does not apply to "
                "the float parameter \"speed\""},
        BadCase{"IfNotOnTrigger",
                R"({"parameters": [{"name": "hit", "type": "trigger"}],
                    "layers": [{"name": "Base", "states": [{"name": "Idle", "transitions": [
                      {"to": "Idle", "conditions": [{"parameter": "hit", "mode": "IfNot"}]}]}]}]})",
                "layer \"Base\" state \"Idle\" transition 0 condition 0: \"IfNot\" does not apply "
                "to the trigger parameter \"hit\""},
        BadCase{"NoThreshold",
                R"({"parameters": [{"name": "speed", "type": "float"}],
                    "layers": [{"name": "Base", "states": [{"name": "Idle", "transitions": [
                      {"to": "Idle", "conditions": [{"parameter": "speed", "mode": "Less"}]}]}]}]})",
                "layer \"Base\" state \"Idle\" transition 0 condition 0 has no \"threshold\""},
        BadCase{"UnknownMode",
                R"({"parameters": [{"name": "speed", "type": "float"}],
                    "layers": [{"name": "Base", "states": [{"name": "Idle", "transitions": [
                      {"to": "Idle", "conditions": [{"parameter": "speed", "mode": "Above",
                       "threshold": 1}]}]}]}]})",
                "layer \"Base\" state \"Idle\" transition 0 condition 0 has an unknown mode "
                "\"Above\""},
        BadCase{"UnknownParameterType",
                R"({"parameters": [{"name": "speed", "type": "double"}], "layers": []})",
                "parameter \"speed\" has an unknown type \"double\""},
        BadCase{"DuplicateParameter",
                R"({"parameters": [{"name": "aim", "type": "bool"}, {"name": "aim", "type": "int"}],
                    "layers": []})",
                "duplicate parameter \"aim\""},
        BadCase{"DefaultOfTheWrongType",
                R"({"parameters": [{"name": "aim", "type": "bool", "default": 1}], "layers": []})",
                "parameter \"aim\": \"default\" is not true or false"},
        BadCase{"UnknownClip", LAYER(R"({"name": "Idle", "clip": "Idle"})"),
                "layer \"Base\" state \"Idle\" plays an unknown clip \"Idle\""},
        BadCase{"ZeroLength", LAYER(R"({"name": "Idle", "length": 0})"),
                "layer \"Base\" state \"Idle\": \"length\" must be above zero"},
        BadCase{"LengthAsText", LAYER(R"({"name": "Idle", "length": "1"})"),
                "layer \"Base\" state \"Idle\": \"length\" is not a number"},
        BadCase{
            "EventOutsideTheState",
            LAYER(R"({"name": "Idle", "length": 1, "events": [{"name": "Late", "time": 1.5}]})"),
            "layer \"Base\" state \"Idle\" event \"Late\" lies outside its state's length"},
        BadCase{"EventWithTwoTimes", LAYER(R"({"name": "Idle", "events": [{"name": "E", "time": 0.5,
                       "normalizedTime": 0.5}]})"),
                "layer \"Base\" state \"Idle\" event \"E\" needs exactly one of \"time\" and "
                "\"normalizedTime\""},
        BadCase{"UnknownBone",
                R"({"clips": [{"name": "Wag", "length": 1, "tracks": [{"bone": "Tail",
                      "rotation": [{"t": 0, "euler": [0, 0, 0]}]}]}], "layers": []})",
                "clip \"Wag\" track 0 names an unknown bone \"Tail\""},
        BadCase{"KeysOutOfOrder",
                R"({"clips": [{"name": "Nod", "length": 1, "tracks": [{"bone": "Head",
                      "rotation": [{"t": 0.5, "euler": [0, 0, 0]}, {"t": 0.2, "euler": [9, 0, 0]}]}]}],
                    "layers": []})",
                "clip \"Nod\" track \"Head\" rotation key 1 is not after the key before"},
        BadCase{"ShortQuaternion",
                R"({"clips": [{"name": "Nod", "length": 1, "tracks": [{"bone": "Head",
                      "rotation": [{"t": 0, "q": [0, 0, 1]}]}]}], "layers": []})",
                "clip \"Nod\" track \"Head\" rotation key 0: \"q\" is not a list of 4 numbers"},
        BadCase{"ZeroQuaternion",
                R"({"clips": [{"name": "Nod", "length": 1, "tracks": [{"bone": "Head",
                      "rotation": [{"t": 0, "q": [0, 0, 0, 0]}]}]}], "layers": []})",
                "clip \"Nod\" track \"Head\" rotation key 0 is not a rotation"},
        BadCase{"UnknownBodyPart",
                R"({"layers": [{"name": "Base", "mask": {"parts": ["Tail"]},
                    "states": [{"name": "Idle"}]}]})",
                "layer \"Base\" mask names an unknown body part \"Tail\""},
        BadCase{"WeightAboveOne",
                R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]},
                               {"name": "Upper", "weight": 2, "states": [{"name": "Idle"}]}]})",
                "layer \"Upper\": \"weight\" lies outside 0..1"},
        BadCase{"AnyStateWithExitTime",
                R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}],
                    "anyStateTransitions": [{"to": "Idle", "exitTime": 1}]}]})",
                "layer \"Base\" any-state transition 0 has an unknown key \"exitTime\""},
        BadCase{"SpeedParameterNotAFloat",
                R"({"parameters": [{"name": "run", "type": "bool"}],
                    "layers": [{"name": "Base", "states": [{"name": "Idle",
                      "speedParameter": "run"}]}]})",
                "layer \"Base\" state \"Idle\": \"speedParameter\" \"run\" is not a float "
                "parameter"},
        BadCase{"BlendAndClip",
                BLEND(R"({"name": "Aim", "clip": "Level", "blend": {"type": "1D"}})"),
                "layer \"Base\" state \"Aim\" has both a \"clip\" and a \"blend\""},
        BadCase{"UnknownBlendType", BLEND(R"({"name": "Aim", "blend": {"type": "3D"}})"),
                "layer \"Base\" state \"Aim\" blend has an unknown type \"3D\""},
        BadCase{"BlendByABool", BLEND(R"({"name": "Aim", "blend": {"type": "1D", "parameter": "aim",
                  "motions": [{"clip": "Level", "threshold": 0}, {"clip": "Up", "threshold": 1}]}})"),
                "layer \"Base\" state \"Aim\" blend: \"parameter\" \"aim\" is not a float "
                "parameter"},
        BadCase{"BlendWithoutItsSecondParameter",
                BLEND(R"({"name": "Aim", "blend": {"type": "2D", "parameterX": "yaw",
                  "motions": [{"clip": "Level", "position": [0, 0]}, {"clip": "Up", "position": [0, 1]}]}})"),
                "layer \"Base\" state \"Aim\" blend has no \"parameterY\""},
        BadCase{"BlendOfOneMotion",
                BLEND(R"({"name": "Aim", "blend": {"type": "1D", "parameter": "pitch",
                  "motions": [{"clip": "Level", "threshold": 0}]}})"),
                "layer \"Base\" state \"Aim\" blend needs at least two motions"},
        BadCase{"BlendOfAnUnknownClip",
                BLEND(R"({"name": "Aim", "blend": {"type": "1D", "parameter": "pitch",
                  "motions": [{"clip": "Level", "threshold": 0}, {"clip": "Down", "threshold": 1}]}})"),
                "layer \"Base\" state \"Aim\" blend motion 1 plays an unknown clip \"Down\""},
        BadCase{"ThresholdsOutOfOrder",
                BLEND(R"({"name": "Aim", "blend": {"type": "1D", "parameter": "pitch",
                  "motions": [{"clip": "Level", "threshold": 0}, {"clip": "Up", "threshold": 0}]}})"),
                "layer \"Base\" state \"Aim\" blend motion 1: \"threshold\" is not above the "
                "motion before"},
        BadCase{"MotionWithoutThreshold",
                BLEND(R"({"name": "Aim", "blend": {"type": "1D", "parameter": "pitch",
                  "motions": [{"clip": "Level", "threshold": 0}, {"clip": "Up"}]}})"),
                "layer \"Base\" state \"Aim\" blend motion 1 has no \"threshold\""},
        BadCase{"PositionInA1DBlend",
                BLEND(R"({"name": "Aim", "blend": {"type": "1D", "parameter": "pitch",
                  "motions": [{"clip": "Level", "threshold": 0}, {"clip": "Up", "position": [0, 1]}]}})"),
                "layer \"Base\" state \"Aim\" blend motion 1 has an unknown key \"position\""},
        BadCase{
            "TwoMotionsAtOnePosition",
            BLEND(
                R"({"name": "Aim", "blend": {"type": "2D", "parameterX": "yaw", "parameterY": "pitch",
                  "motions": [{"clip": "Level", "position": [0, 1]}, {"clip": "Up", "position": [0, 1]}]}})"),
            "layer \"Base\" state \"Aim\" blend motion 1 stands at the position of another "
            "motion"},
        BadCase{
            "PositionOfOneNumber",
            BLEND(
                R"({"name": "Aim", "blend": {"type": "2D", "parameterX": "yaw", "parameterY": "pitch",
                  "motions": [{"clip": "Level", "position": [0, 0]}, {"clip": "Up", "position": [1]}]}})"),
            "layer \"Base\" state \"Aim\" blend motion 1: \"position\" is not a list of 2 "
            "numbers"},
        BadCase{
            "UnknownDefaultState",
            R"({"layers": [{"name": "Base", "defaultState": "Run", "states": [{"name": "Idle"}]}]})",
            "layer \"Base\": \"defaultState\" \"Run\" is not one of its states"}),
    [](const ::testing::TestParamInfo<BadCase>& test) { return test.param.name; });

#undef LAYER
#undef BLEND
#undef BLEND_HEAD

// The brackets are balanced, which keeps the text valid JSON, so it can only be turned down for
// its depth. Walking or printing a value 100000 levels deep by recursion could exhaust the stack,
// which is why the limit has to act before the body part is looked at.
TEST(AnimControllerAsset, ADeeplyNestedControllerIsRefusedBeforeItIsWalked) {
  // An unknown body part is quoted in the reason: it must never be that deep.
  const std::string text = R"({"layers": [{"name": "Base", "mask": {"parts": [)" +
                           std::string(100000, '[') + std::string(100000, ']') +
                           R"(]}, "states": [{"name": "Idle"}]}]})";
  LogCapture log;
  EXPECT_EQ(LoadAnimatorController(text, "deep.json"), nullptr);
  // Comparing the full list also proves that no second message follows, such as one that quotes
  // the unknown body part.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Animator controller \"deep.json\" refused: "
                                                  "the text nests deeper than 64 levels"});
}

// The counterpart of FractionForAnInt in the table: what matters is the value, not the spelling.
// 2.0 is accepted as 2 and 1e1 as 10, while 2.5 is refused.
TEST(AnimControllerAsset, WholeNumbersMayBeSpeltAsDecimals) {
  LogCapture log;
  const auto c = LoadAnimatorController(
      R"({"parameters": [{"name": "weapon", "type": "int", "default": 2.0}],
          "layers": [{"name": "Base", "states": [{"name": "Idle",
            "events": [{"name": "Step", "time": 0.5, "int": 1e1}]}]}]})",
      "whole.json");
  // The log is tested for being empty first, because front() on an empty vector is undefined.
  ASSERT_NE(c, nullptr) << (log.Texts().empty() ? "" : log.Texts().front());
  EXPECT_EQ(c->parameters[0].defaultInt, 2);
  // The state gives no length, yet an event at 0.5 seconds is accepted, so the default length must
  // be at least that.
  ASSERT_EQ(c->layers[0].states[0].events.size(), 1u);
  EXPECT_EQ(c->layers[0].states[0].events[0].intParameter, 10);
}

// Both outcomes share one log, so the single line expected at the end also shows that the
// successful load wrote nothing.
TEST(AnimControllerAsset, LoadsFromAFileAndReportsOneThatCannotBeRead) {
  const auto dir = std::filesystem::temp_directory_path() / "anim_loader_test";
  std::filesystem::create_directories(dir);
  const auto path = (dir / "soldier.json").string();
  {
    // The inner block ends the stream's life, which flushes and closes the file. Without it the
    // loader could find the file still empty.
    std::ofstream out(path);
    out << R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";
  }
  LogCapture log;
  const auto loaded = LoadAnimatorControllerFile(path);
  ASSERT_NE(loaded, nullptr);
  // A controller loaded from a file is named after the path exactly as it was passed in, which is
  // also what an error message would quote.
  EXPECT_EQ(loaded->name, path);
  const auto missing = (dir / "missing.json").string();
  // Nothing was written at this path. The failure is reported as unreadable, without the "refused"
  // wording that is kept for text that was read and found faulty.
  EXPECT_EQ(LoadAnimatorControllerFile(missing), nullptr);
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"Animator controller \"" + missing + "\" could not be read"});
  std::filesystem::remove_all(dir);
}

// Opening a named pipe for reading normally blocks until someone opens it for writing, and here
// nobody does. A loader that simply opened the path would hang, so it has to notice that this is
// not an ordinary file.
TEST(AnimControllerAsset, APipeInPlaceOfTheFileIsRefusedNotWaitedOn) {
  testing_support::TempFolder dir("anim-pipe");
  const auto path = (dir / "soldier.json").string();
  testing_support::UnwrittenPipe pipe(path);
  // Fatal, because without the pipe the path would merely be missing and the load would fail for a
  // different reason, proving nothing.
  ASSERT_TRUE(pipe.Made());
  LogCapture log;
  EXPECT_EQ(LoadAnimatorControllerFile(path), nullptr);
  // Asked only after the load has returned. A true result means that the load was held up waiting
  // for a writer, which fails the test even though the load came back with null.
  EXPECT_FALSE(pipe.Stop()) << "the load waited for a writer";
  // The same message as for a missing file: callers see one kind of failure for any path that
  // cannot be read.
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"Animator controller \"" + path + "\" could not be read"});
}

}  // namespace
}  // namespace engine
