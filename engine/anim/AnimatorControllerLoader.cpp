/*
 * Turns the JSON text of a controller asset into a finished AnimatorController, or logs one error
 * and returns null. The text is parsed to a JSON tree, which a Parser then walks section by
 * section, checking each value and replacing names by indices. Parameters come first, then clips,
 * then layers, because conditions, blends and states look up names in the sections before them.
 * The first problem found ends the walk: its message is kept and false travels up through the
 * callers. A partly filled controller is never handed out.
 */
#include "engine/anim/AnimatorControllerLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/resources/TextAssets.h"

namespace engine {
namespace {

// Events and exit times may sit a hair past their range through rounding in
// the authoring tool.
constexpr float kTimeSlack = 1e-4f;

// Fills one controller from one JSON tree. The parse methods return false once something failed,
// and callers must pass that up at once, since the output may then be half written.
class Parser {
 public:
  // Keeps a reference, so the controller has to outlive the parser. It is expected to be empty:
  // the duplicate checks search whatever it already holds.
  explicit Parser(AnimatorController& out) : c_(out) {}

  const std::string& Error() const { return error_; }

  // The order of the three sections is fixed. Conditions and blends need the parameter indices,
  // and states need the clips with their lengths and events, whatever order the keys have in the
  // asset.
  bool Parse(const Json& root) {
    if (!root.is_object()) return Fail("the top level is not an object");
    if (!OnlyKeys(root, {"parameters", "clips", "layers"}, "the controller")) return false;
    if (!ParseParameters(root)) return false;
    if (!ParseClips(root)) return false;
    return ParseLayers(root);
  }

 private:
  // Keeps just the first message, which is the one nearest the cause. Returning false lets a
  // caller report and leave in one statement.
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  // Refuses keys outside the allowed list, so that a misspelt optional key is reported instead of
  // silently leaving its default in place. A "comment" key passes in every object checked here.
  // Callers make sure that obj is an object first.
  bool OnlyKeys(const Json& obj, std::initializer_list<std::string_view> allowed,
                std::string_view where) {
    for (const auto& [key, value] : obj.items()) {
      if (key == "comment") continue;
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
        return Fail(fmt::format("{} has an unknown key \"{}\"", where, key));
    }
    return true;
  }

  // Reads `key` of `obj` by the rules of the game's JSON reader: `out` stays
  // as it is when the key is absent, and a value of the wrong kind fails.
  template <typename T>
  bool Get(const Json& obj, const char* key, T& out, std::string_view where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    json::Problem problem;
    if (json::ReadValue(*it, out, problem)) return true;
    return Fail(fmt::format("{}: \"{}\" {}", where, key, problem.what));
  }

  // A required string must be present and not empty. An optional one that is absent leaves `out`
  // as it was, which callers use to tell that nothing was named.
  bool GetString(const Json& obj, const char* key, std::string& out, bool required,
                 std::string_view where) {
    if (required && !obj.contains(key)) return Fail(fmt::format("{} has no \"{}\"", where, key));
    if (!Get(obj, key, out, where)) return false;
    if (required && out.empty()) return Fail(fmt::format("{}: \"{}\" is empty", where, key));
    return true;
  }

  // An optional array: absent reads as empty.
  bool GetArray(const Json& obj, const char* key, const Json*& out, std::string_view where) {
    // Static, because the caller keeps the pointer after this method returns. In the other case
    // the pointer leads into the JSON tree and is valid as long as the tree is.
    static const Json kEmpty = Json::array();
    const auto it = obj.find(key);
    if (it == obj.end()) {
      out = &kEmpty;
      return true;
    }
    if (!it->is_array()) return Fail(fmt::format("{}: \"{}\" is not a list", where, key));
    out = &*it;
    return true;
  }

  // Reads exactly `size` numbers into consecutive floats, so `out` must have room for them;
  // callers pass the first component of a glm vector or a plain array. An absent key leaves the
  // values alone and succeeds, so a caller that needs the key checks for it separately. A bad
  // element may leave the earlier ones already written.
  bool GetVector(const Json& obj, const char* key, size_t size, float* out,
                 std::string_view where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array() || it->size() != size)
      return Fail(fmt::format("{}: \"{}\" is not a list of {} numbers", where, key, size));
    for (size_t i = 0; i < size; ++i) {
      json::Problem problem;
      if (!json::ReadValue((*it)[i], out[i], problem))
        return Fail(fmt::format("{}: \"{}\" is not a list of {} numbers", where, key, size));
    }
    return true;
  }

  // ---- parameters ----------------------------------------------------------

  bool ParseParameters(const Json& root) {
    const Json* list = nullptr;
    if (!GetArray(root, "parameters", list, "the controller")) return false;
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& p = (*list)[i];
      // Messages name an entry by its index until its name has been read, and by its name from
      // then on. The clips, states, layers and events below do the same.
      std::string where = fmt::format("parameter {}", i);
      if (!p.is_object()) return Fail(where + " is not an object");
      AnimatorParameter param;
      if (!GetString(p, "name", param.name, true, where)) return false;
      where = fmt::format("parameter \"{}\"", param.name);
      if (!OnlyKeys(p, {"name", "type", "default"}, where)) return false;
      // Lookups by name return the first match, so a second parameter of the same name could never
      // be reached. The new entry joins the list only after all its checks, so this search cannot
      // find the entry itself.
      if (c_.FindParameter(param.name) >= 0) return Fail(fmt::format("duplicate {}", where));
      std::string type;
      if (!GetString(p, "type", type, true, where)) return false;
      if (type == "float") {
        param.type = AnimatorParameterType::Float;
        if (!Get(p, "default", param.defaultFloat, where)) return false;
      } else if (type == "int") {
        param.type = AnimatorParameterType::Int;
        if (!Get(p, "default", param.defaultInt, where)) return false;
      } else if (type == "bool") {
        param.type = AnimatorParameterType::Bool;
        if (!Get(p, "default", param.defaultBool, where)) return false;
      } else if (type == "trigger") {
        param.type = AnimatorParameterType::Trigger;
        // A trigger starts unset, so a default is refused outright rather than ignored.
        if (p.contains("default")) return Fail(where + ": a trigger has no default");
      } else {
        return Fail(fmt::format("{} has an unknown type \"{}\"", where, type));
      }
      c_.parameters.push_back(std::move(param));
    }
    return true;
  }

  // ---- clips ---------------------------------------------------------------

  bool ParseEvent(const Json& e, float length, std::string_view owner,
                  std::vector<AnimationEventDefinition>& out) {
    std::string where = fmt::format("{} event {}", owner, out.size());
    if (!e.is_object()) return Fail(where + " is not an object");
    AnimationEventDefinition ev;
    if (!GetString(e, "name", ev.name, true, where)) return false;
    where = fmt::format("{} event \"{}\"", owner, ev.name);
    if (!OnlyKeys(e, {"name", "time", "normalizedTime", "float", "int", "string"}, where))
      return false;
    const bool hasTime = e.contains("time");
    const bool hasNormalized = e.contains("normalizedTime");
    // The two flags being equal means both keys are there or neither is, and either case is
    // refused.
    if (hasTime == hasNormalized)
      return Fail(where + " needs exactly one of \"time\" and \"normalizedTime\"");
    float normalized = 0.0f;
    if (hasTime) {
      float seconds = 0.0f;
      if (!Get(e, "time", seconds, where)) return false;
      // An event at 0.5 seconds in a clip of 2 seconds is stored at 0.25.
      normalized = seconds / length;
    } else if (!Get(e, "normalizedTime", normalized, where)) {
      return false;
    }
    if (normalized < -kTimeSlack || normalized > 1.0f + kTimeSlack)
      return Fail(where + " lies outside its state's length");
    // The slack admits values just outside the range, and the clamp brings them back, so stored
    // times lie within 0..1. In a clip of 2 seconds, an event at 2.0001 seconds comes to 1.00005,
    // passes the check and is stored as 1.
    ev.normalizedTime = std::clamp(normalized, 0.0f, 1.0f);
    if (!Get(e, "float", ev.floatParameter, where)) return false;
    if (!Get(e, "int", ev.intParameter, where)) return false;
    if (!GetString(e, "string", ev.stringParameter, false, where)) return false;
    out.push_back(std::move(ev));
    return true;
  }

  // Reads the rotation or position keys of one track. Each key adds one entry to the times and one
  // to the matching value list, so the two lists stay parallel and share an index. An absent key
  // list leaves both empty and succeeds.
  bool ParseKeys(const Json& track, const char* key, float length, std::string_view where,
                 bool rotation, BoneTrack& out) {
    const Json* keys = nullptr;
    if (!GetArray(track, key, keys, where)) return false;
    std::vector<float>& times = rotation ? out.rotationTimes : out.positionTimes;
    for (size_t i = 0; i < keys->size(); ++i) {
      const Json& k = (*keys)[i];
      const std::string kw = fmt::format("{} {} key {}", where, key, i);
      if (!k.is_object()) return Fail(kw + " is not an object");
      if (!OnlyKeys(k,
                    rotation ? std::initializer_list<std::string_view>{"t", "euler", "q"}
                             : std::initializer_list<std::string_view>{"t", "p"},
                    kw))
        return false;
      if (!k.contains("t")) return Fail(kw + " has no \"t\"");
      float t = 0.0f;
      if (!Get(k, "t", t, kw)) return false;
      // Here the slack is in seconds, not in normalized time, and the time is stored as given: the
      // last key may lie up to 0.0001 seconds past the clip's end.
      if (t < 0.0f || t > length + kTimeSlack) return Fail(kw + " lies outside the clip");
      // Strictly rising times mean that two neighbouring keys never share a moment, so the span
      // between them is above zero.
      if (!times.empty() && t <= times.back()) return Fail(kw + " is not after the key before");
      times.push_back(t);
      if (rotation) {
        const bool euler = k.contains("euler");
        if (euler == k.contains("q")) return Fail(kw + " needs exactly one of \"euler\" and \"q\"");
        if (euler) {
          glm::vec3 degrees(0.0f);
          if (!GetVector(k, "euler", 3, &degrees.x, kw)) return false;
          out.rotations.push_back(Transform::FromEuler(degrees));
        } else {
          // The asset lists a quaternion as x, y, z, w, whereas the glm constructor below takes w
          // first; hence q[3] leads there.
          float q[4] = {0, 0, 0, 1};
          if (!GetVector(k, "q", 4, q, kw)) return false;
          const glm::quat r(q[3], q[0], q[1], q[2]);
          // A quaternion of almost no length has no direction to normalize. Others are scaled to
          // unit length, so rounded values in the asset still give a proper rotation: 0, 0, 0, 2
          // becomes 0, 0, 0, 1.
          if (glm::length(r) < 1e-6f) return Fail(kw + " is not a rotation");
          out.rotations.push_back(glm::normalize(r));
        }
      } else {
        if (!k.contains("p")) return Fail(kw + " has no \"p\"");
        glm::vec3 p(0.0f);
        if (!GetVector(k, "p", 3, &p.x, kw)) return false;
        out.positions.push_back(p);
      }
    }
    return true;
  }

  // Reads the clips and, beside them, the events authored on each. The events are not part of the
  // clip itself; they wait in clipEvents_ until ParseState copies them into the states that play
  // the clip.
  bool ParseClips(const Json& root) {
    const Json* list = nullptr;
    if (!GetArray(root, "clips", list, "the controller")) return false;
    for (size_t i = 0; i < list->size(); ++i) {
      const Json& j = (*list)[i];
      std::string where = fmt::format("clip {}", i);
      if (!j.is_object()) return Fail(where + " is not an object");
      AnimationClip clip;
      if (!GetString(j, "name", clip.name, true, where)) return false;
      where = fmt::format("clip \"{}\"", clip.name);
      if (!OnlyKeys(j, {"name", "length", "loop", "tracks", "events"}, where)) return false;
      if (c_.FindClip(clip.name) >= 0) return Fail(fmt::format("duplicate {}", where));
      if (!j.contains("length")) return Fail(where + " has no \"length\"");
      if (!Get(j, "length", clip.length, where)) return false;
      // Event times are divided by this length, so zero must be refused before the events are
      // read.
      if (clip.length <= 0.0f) return Fail(where + ": \"length\" must be above zero");
      if (!Get(j, "loop", clip.loop, where)) return false;
      const Json* tracks = nullptr;
      if (!GetArray(j, "tracks", tracks, where)) return false;
      for (size_t t = 0; t < tracks->size(); ++t) {
        const Json& tj = (*tracks)[t];
        std::string tw = fmt::format("{} track {}", where, t);
        if (!tj.is_object()) return Fail(tw + " is not an object");
        if (!OnlyKeys(tj, {"bone", "rotation", "position"}, tw)) return false;
        std::string boneName;
        if (!GetString(tj, "bone", boneName, true, tw)) return false;
        const auto bone = HumanBoneFromName(boneName);
        if (!bone) return Fail(fmt::format("{} names an unknown bone \"{}\"", tw, boneName));
        // The mask of bones gathered so far also serves to detect a second track for the same
        // bone.
        if (MaskHas(clip.animatedBones, *bone))
          return Fail(fmt::format("{} has two tracks for \"{}\"", where, boneName));
        tw = fmt::format("{} track \"{}\"", where, boneName);
        BoneTrack track;
        track.bone = *bone;
        if (!ParseKeys(tj, "rotation", clip.length, tw, true, track)) return false;
        if (!ParseKeys(tj, "position", clip.length, tw, false, track)) return false;
        // A track without keys is dropped before its bone is marked, so animatedBones names just
        // the bones this clip has keys for.
        if (track.rotations.empty() && track.positions.empty()) continue;
        clip.animatedBones |= BoneBit(*bone);
        clip.tracks.push_back(std::move(track));
      }
      const Json* events = nullptr;
      if (!GetArray(j, "events", events, where)) return false;
      std::vector<AnimationEventDefinition> parsed;
      for (const Json& e : *events)
        if (!ParseEvent(e, clip.length, where, parsed)) return false;
      // Pushed together with the clip below, so that one index serves both lists. A clip added
      // without its entry here would give later states the events of the wrong clip.
      clipEvents_.push_back(std::move(parsed));
      c_.clips.push_back(std::move(clip));
    }
    return true;
  }

  // ---- layers --------------------------------------------------------------

  bool ParseCondition(const Json& j, std::string_view where, AnimatorCondition& out) {
    if (!j.is_object()) return Fail(std::string(where) + " is not an object");
    if (!OnlyKeys(j, {"parameter", "mode", "threshold"}, where)) return false;
    std::string name;
    std::string mode;
    if (!GetString(j, "parameter", name, true, where)) return false;
    if (!GetString(j, "mode", mode, true, where)) return false;
    out.parameter = c_.FindParameter(name);
    if (out.parameter < 0)
      return Fail(fmt::format("{} uses an unknown parameter \"{}\"", where, name));
    const AnimatorParameterType type = c_.parameters[static_cast<size_t>(out.parameter)].type;
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    bool needsThreshold = true;
    bool fits = false;
    if (mode == "If") {
      out.mode = M::If;
      needsThreshold = false;
      fits = type == T::Bool || type == T::Trigger;
    } else if (mode == "IfNot") {
      out.mode = M::IfNot;
      needsThreshold = false;
      // Unlike "If", this mode does not accept a trigger; it applies to bools alone.
      fits = type == T::Bool;
    } else if (mode == "Greater" || mode == "Less" || mode == "Equals" || mode == "NotEqual") {
      out.mode = mode == "Greater"  ? M::Greater
                 : mode == "Less"   ? M::Less
                 : mode == "Equals" ? M::Equals
                                    : M::NotEqual;
      fits = type == T::Float || type == T::Int;
    } else {
      return Fail(fmt::format("{} has an unknown mode \"{}\"", where, mode));
    }
    if (!fits)
      return Fail(fmt::format("{}: \"{}\" does not apply to the {} parameter \"{}\"", where, mode,
                              ToString(type), name));
    if (needsThreshold && !j.contains("threshold"))
      return Fail(fmt::format("{} has no \"threshold\"", where));
    // The four comparing modes must state a threshold, as checked above. For "If" and "IfNot" it
    // is optional, but it still has to be a number when present.
    return Get(j, "threshold", out.threshold, where);
  }

  // Reads one transition of a state, or of the layer when anyState is true. `layer` must already
  // hold all of its states, because the destination is stored as an index into them.
  bool ParseTransition(const Json& j, const AnimatorLayer& layer, bool anyState,
                       std::string_view where, AnimatorTransition& out) {
    if (!j.is_object()) return Fail(std::string(where) + " is not an object");
    // The two kinds accept different keys: an any-state transition has no exit time, and just that
    // kind may say whether it can lead back into the running state.
    if (anyState) {
      if (!OnlyKeys(j, {"to", "conditions", "duration", "offset", "canTransitionToSelf"}, where))
        return false;
    } else if (!OnlyKeys(j, {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset"},
                         where)) {
      return false;
    }
    std::string to;
    if (!GetString(j, "to", to, true, where)) return false;
    out.destination = layer.FindState(to);
    if (out.destination < 0)
      return Fail(fmt::format("{} goes to an unknown state \"{}\"", where, to));
    const Json* conditions = nullptr;
    if (!GetArray(j, "conditions", conditions, where)) return false;
    for (size_t i = 0; i < conditions->size(); ++i) {
      AnimatorCondition c;
      if (!ParseCondition((*conditions)[i], fmt::format("{} condition {}", where, i), c))
        return false;
      out.conditions.push_back(c);
    }
    // Giving an exit time is enough to switch it on, and an explicit "hasExitTime" read afterwards
    // wins. So "exitTime": 0.9 alone yields true, adding "hasExitTime": false yields false, and
    // "hasExitTime": true alone uses the default exit time of 1.
    out.hasExitTime = j.contains("exitTime");
    if (!Get(j, "hasExitTime", out.hasExitTime, where)) return false;
    if (!Get(j, "exitTime", out.exitTime, where)) return false;
    // There is no upper limit, because normalized time counts passes: 2.5 means halfway through
    // the third one.
    if (out.exitTime < 0.0f) return Fail(std::string(where) + ": \"exitTime\" is negative");
    if (!Get(j, "duration", out.duration, where)) return false;
    if (out.duration < 0.0f) return Fail(std::string(where) + ": \"duration\" is negative");
    if (!Get(j, "offset", out.offset, where)) return false;
    if (out.offset < 0.0f || out.offset > 1.0f)
      return Fail(std::string(where) + ": \"offset\" lies outside 0..1");
    if (!Get(j, "canTransitionToSelf", out.canTransitionToSelf, where)) return false;
    // A transition needs something that decides when it is taken. As any-state transitions were
    // refused an exit time above, this demands at least one condition of them.
    if (!out.hasExitTime && out.conditions.empty())
      return Fail(std::string(where) + " has neither conditions nor an exit time");
    return true;
  }

  // Without a "mask" key the layer keeps its default of all bones.
  bool ParseMask(const Json& layerJson, std::string_view where, BoneMask& out) {
    const auto it = layerJson.find("mask");
    if (it == layerJson.end()) return true;
    const std::string mw = fmt::format("{} mask", where);
    if (!it->is_object()) return Fail(mw + " is not an object");
    if (!OnlyKeys(*it, {"parts", "bones"}, mw)) return false;
    // A mask that is given starts from no bones, and the parts and bones listed are added to it.
    // An empty object therefore masks out the whole body, quite unlike leaving the key away.
    out = 0;
    const Json* parts = nullptr;
    const Json* bones = nullptr;
    if (!GetArray(*it, "parts", parts, mw) || !GetArray(*it, "bones", bones, mw)) return false;
    for (const Json& p : *parts) {
      // The type is checked before the conversion, which would throw on anything but a string. A
      // value of the wrong type thus ends in the same message as an unknown name, and dump() can
      // print either.
      const auto bits = p.is_string() ? BodyPartMask(p.get<std::string>()) : std::nullopt;
      if (!bits) return Fail(fmt::format("{} names an unknown body part {}", mw, p.dump()));
      out |= *bits;
    }
    for (const Json& b : *bones) {
      const auto bone = b.is_string() ? HumanBoneFromName(b.get<std::string>()) : std::nullopt;
      if (!bone) return Fail(fmt::format("{} names an unknown bone {}", mw, b.dump()));
      out |= BoneBit(*bone);
    }
    return true;
  }

  bool ClipNamed(const std::string& name, std::string_view where, int& out) {
    out = c_.FindClip(name);
    if (out < 0) return Fail(fmt::format("{} plays an unknown clip \"{}\"", where, name));
    return true;
  }

  // The float parameter named by `key` of `obj`; when it is not required
  // and absent, `out` stays as it is.
  bool FloatParameter(const Json& obj, const char* key, bool required, std::string_view where,
                      int& out) {
    std::string name;
    if (!GetString(obj, key, name, required, where)) return false;
    // Only an optional parameter gets here with an empty name, since GetString has already failed
    // a required one. `out` then keeps the caller's value, which for a state's speed parameter is
    // -1, meaning none.
    if (name.empty()) return true;
    out = c_.FindParameter(name);
    if (out < 0 || c_.parameters[static_cast<size_t>(out)].type != AnimatorParameterType::Float)
      return Fail(fmt::format("{}: \"{}\" \"{}\" is not a float parameter", where, key, name));
    return true;
  }

  // Reads a 1D or 2D blend and establishes what BlendWeights relies on: at least two motions,
  // thresholds that rise strictly or positions that all differ. A 1D blend stores its one
  // parameter in parameterX and leaves parameterY at -1.
  bool ParseBlend(const Json& j, std::string_view stateWhere, AnimatorBlend& out) {
    const std::string where = fmt::format("{} blend", stateWhere);
    if (!j.is_object()) return Fail(where + " is not an object");
    std::string type;
    if (!GetString(j, "type", type, true, where)) return false;
    const bool twoD = type == "2D";
    if (type != "1D" && !twoD)
      return Fail(fmt::format("{} has an unknown type \"{}\"", where, type));
    out.type = twoD ? AnimatorBlendType::TwoD : AnimatorBlendType::OneD;
    if (twoD) {
      if (!OnlyKeys(j, {"type", "parameterX", "parameterY", "motions"}, where)) return false;
      if (!FloatParameter(j, "parameterX", true, where, out.parameterX)) return false;
      if (!FloatParameter(j, "parameterY", true, where, out.parameterY)) return false;
    } else {
      if (!OnlyKeys(j, {"type", "parameter", "motions"}, where)) return false;
      if (!FloatParameter(j, "parameter", true, where, out.parameterX)) return false;
    }
    const Json* motions = nullptr;
    if (!GetArray(j, "motions", motions, where)) return false;
    if (motions->size() < 2) return Fail(where + " needs at least two motions");
    for (size_t i = 0; i < motions->size(); ++i) {
      const Json& m = (*motions)[i];
      const std::string mw = fmt::format("{} motion {}", where, i);
      if (!m.is_object()) return Fail(mw + " is not an object");
      // The type decides which key places a motion, and the other one counts as unknown, so a 2D
      // motion with a "threshold" is refused.
      const char* place = twoD ? "position" : "threshold";
      if (!OnlyKeys(m, {"clip", place}, mw)) return false;
      AnimatorBlendMotion motion;
      std::string clipName;
      if (!GetString(m, "clip", clipName, true, mw)) return false;
      if (!ClipNamed(clipName, mw, motion.clip)) return false;
      if (!m.contains(place)) return Fail(fmt::format("{} has no \"{}\"", mw, place));
      if (twoD) {
        if (!GetVector(m, "position", 2, &motion.position.x, mw)) return false;
        // The 2D weights divide by the squared distance between two motions, which would be zero
        // here. The comparison is exact, so positions that differ even slightly pass.
        for (const AnimatorBlendMotion& other : out.motions)
          if (other.position == motion.position)
            return Fail(mw + " stands at the position of another motion");
      } else {
        if (!Get(m, "threshold", motion.threshold, mw)) return false;
        // The 1D weights divide by the gap between neighbouring thresholds and expect them in
        // order. The list is not sorted here: 0, 2, 1 is refused at the third motion, and so is 0,
        // 2, 2.
        if (!out.motions.empty() && motion.threshold <= out.motions.back().threshold)
          return Fail(mw + ": \"threshold\" is not above the motion before");
      }
      out.motions.push_back(motion);
    }
    return true;
  }

  // Reads everything of a state but its transitions, whose key is accepted here and read by
  // ParseLayers once all states of the layer exist. A state may play a clip, a blend or nothing at
  // all; in the last two cases it has its own length and loop flag.
  bool ParseState(const Json& j, size_t index, std::string_view layerWhere, AnimatorState& out) {
    std::string where = fmt::format("{} state {}", layerWhere, index);
    if (!j.is_object()) return Fail(where + " is not an object");
    if (!GetString(j, "name", out.name, true, where)) return false;
    where = fmt::format("{} state \"{}\"", layerWhere, out.name);
    if (!OnlyKeys(j,
                  {"name", "clip", "blend", "length", "loop", "speed", "speedParameter", "events",
                   "transitions"},
                  where))
      return false;
    std::string clipName;
    if (!GetString(j, "clip", clipName, false, where)) return false;
    if (j.contains("blend")) {
      if (j.contains("clip")) return Fail(where + " has both a \"clip\" and a \"blend\"");
      if (!ParseBlend(j["blend"], where, out.blend)) return false;
    }
    if (!clipName.empty()) {
      if (!ClipNamed(clipName, where, out.clip)) return false;
      if (j.contains("length") || j.contains("loop"))
        return Fail(where + ": \"length\" and \"loop\" come from its clip");
      const AnimationClip& clip = c_.clips[static_cast<size_t>(out.clip)];
      out.length = clip.length;
      out.loop = clip.loop;
      // A copy, so that the state can add events of its own without changing those of other states
      // playing the same clip. Blend states take no events from their clips.
      out.events = clipEvents_[static_cast<size_t>(out.clip)];
    } else {
      if (!Get(j, "length", out.length, where)) return false;
      // This has to come before the events, whose times in seconds are divided by the state's
      // length.
      if (out.length <= 0.0f) return Fail(where + ": \"length\" must be above zero");
      if (!Get(j, "loop", out.loop, where)) return false;
    }
    if (!Get(j, "speed", out.speed, where)) return false;
    if (!FloatParameter(j, "speedParameter", false, where, out.speedParameter)) return false;
    const Json* events = nullptr;
    if (!GetArray(j, "events", events, where)) return false;
    for (const Json& e : *events)
      if (!ParseEvent(e, out.length, where, out.events)) return false;
    // Merges the clip's events with the state's own into one order by time. The stable sort keeps
    // events at the same time as they were appended: the clip's first, then the state's, each in
    // the order of the asset.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const AnimationEventDefinition& a, const AnimationEventDefinition& b) {
                       return a.normalizedTime < b.normalizedTime;
                     });
    return true;
  }

  // Reads each layer in two passes over its states, then the any-state transitions and the default
  // state, and adds it to the controller when complete. Unlike parameters and clips, at least one
  // layer is required, and each needs at least one state.
  bool ParseLayers(const Json& root) {
    const auto it = root.find("layers");
    if (it == root.end() || !it->is_array() || it->empty())
      return Fail("\"layers\" is missing or empty");
    for (size_t li = 0; li < it->size(); ++li) {
      const Json& j = (*it)[li];
      std::string where = fmt::format("layer {}", li);
      if (!j.is_object()) return Fail(where + " is not an object");
      if (!OnlyKeys(
              j,
              {"name", "weight", "ikPass", "mask", "defaultState", "states", "anyStateTransitions"},
              where))
        return false;
      AnimatorLayer layer;
      if (!GetString(j, "name", layer.name, true, where)) return false;
      where = fmt::format("layer \"{}\"", layer.name);
      if (c_.FindLayer(layer.name) >= 0) return Fail(fmt::format("duplicate {}", where));
      if (!Get(j, "weight", layer.weight, where)) return false;
      if (layer.weight < 0.0f || layer.weight > 1.0f)
        return Fail(where + ": \"weight\" lies outside 0..1");
      // The first layer is the base layer and weighs 1 whatever the asset says. Its written weight
      // is still checked above, so a value such as 2 is refused rather than replaced.
      if (li == 0) layer.weight = 1.0f;
      // The IK pass is on by default for the base layer and off for the others; an "ikPass" key
      // overrides either.
      layer.ikPass = li == 0;
      if (!Get(j, "ikPass", layer.ikPass, where)) return false;
      if (!ParseMask(j, where, layer.mask)) return false;

      const auto states = j.find("states");
      if (states == j.end() || !states->is_array() || states->empty())
        return Fail(where + ": \"states\" is missing or empty");
      // Names first, so transitions may point at states listed after them.
      for (size_t si = 0; si < states->size(); ++si) {
        AnimatorState state;
        if (!ParseState((*states)[si], si, where, state)) return false;
        if (layer.FindState(state.name) >= 0)
          return Fail(fmt::format("{} has two states named \"{}\"", where, state.name));
        layer.states.push_back(std::move(state));
      }
      for (size_t si = 0; si < states->size(); ++si) {
        // The first pass added exactly one state per JSON entry, so the same index fits both
        // lists. The reference stays valid because no state is added during this pass.
        AnimatorState& state = layer.states[si];
        const std::string sw = fmt::format("{} state \"{}\"", where, state.name);
        const Json* transitions = nullptr;
        if (!GetArray((*states)[si], "transitions", transitions, sw)) return false;
        for (size_t ti = 0; ti < transitions->size(); ++ti) {
          AnimatorTransition t;
          if (!ParseTransition((*transitions)[ti], layer, false,
                               fmt::format("{} transition {}", sw, ti), t))
            return false;
          state.transitions.push_back(std::move(t));
        }
      }
      const Json* any = nullptr;
      if (!GetArray(j, "anyStateTransitions", any, where)) return false;
      for (size_t ti = 0; ti < any->size(); ++ti) {
        AnimatorTransition t;
        if (!ParseTransition((*any)[ti], layer, true,
                             fmt::format("{} any-state transition {}", where, ti), t))
          return false;
        layer.anyStateTransitions.push_back(std::move(t));
      }
      // When no default state is named, the index stays 0 and the layer starts in the first state
      // listed.
      std::string defaultState;
      if (!GetString(j, "defaultState", defaultState, false, where)) return false;
      if (!defaultState.empty()) {
        layer.defaultState = layer.FindState(defaultState);
        if (layer.defaultState < 0)
          return Fail(fmt::format("{}: \"defaultState\" \"{}\" is not one of its states", where,
                                  defaultState));
      }
      c_.layers.push_back(std::move(layer));
    }
    return true;
  }

  AnimatorController& c_;
  std::string error_;
  // Events authored on each clip, given to every state that plays it.
  std::vector<std::vector<AnimationEventDefinition>> clipEvents_;
};

}  // namespace

// `sourceName` serves for messages and becomes the controller's name; nothing is opened by it
// here.
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view text,
                                                                 std::string_view sourceName) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::string(sourceName);
  std::string error;
  Json root;
  if (json::Parse(text, root, error)) {
    Parser parser(*controller);
    // The parser checks every type before reading it; the catch is a last
    // guard so that no asset can ever throw through the loader.
    try {
      if (!parser.Parse(root)) error = parser.Error();
    } catch (const Json::exception& e) {
      error = e.what();
    }
  }
  // The error text alone decides the outcome, so a path that fails must leave a message. On
  // refusal the partly filled controller is released with its pointer, and the log line carries
  // both source and reason.
  if (!error.empty()) {
    Log::Error("Animator controller \"{}\" refused: {}", sourceName, error);
    return nullptr;
  }
  return controller;
}

// Reads the asset from a file and passes the path on as the source name, so later messages name
// the file. A file that cannot be read gives null and a log line, just as a refused asset does.
std::shared_ptr<const AnimatorController> LoadAnimatorControllerFile(std::string_view path) {
  // Never waits on a pipe or device standing where the file should be.
  const FileText read = ReadRegularFile(std::filesystem::path(std::string(path)));
  if (!read.text) {
    Log::Error("Animator controller \"{}\" could not be read", path);
    return nullptr;
  }
  return LoadAnimatorController(*read.text, path);
}

}  // namespace engine
