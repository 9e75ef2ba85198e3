#pragma once
// Loads animation controllers from JSON.
//
// A controller is one JSON object. Times are seconds, angles degrees, and
// unknown keys are refused (a misspelt key would otherwise be silently
// ignored); "comment" is allowed anywhere.
//
// {
//   "parameters": [                        optional
//     {"name": "speed",    "type": "float", "default": 0.0},
//     {"name": "is_cover", "type": "bool"},           default false
//     {"name": "weapon",   "type": "int",   "default": 2},
//     {"name": "reload",   "type": "trigger"}         no default
//   ],
//   "clips": [                             optional
//     {"name": "Reload", "length": 1.2, "loop": false,  length > 0, loop default false
//      "tracks": [
//        {"bone": "RightUpperArm",          a bone name of HumanBones.h
//         "rotation": [                     local rotations, t strictly increasing in
//           {"t": 0.0, "euler": [0, 0, -70]},   [0, length]; Euler degrees (Z, then X,
//           {"t": 0.6, "q": [0, 0, 0, 1]}       then Y) or a quaternion [x, y, z, w]
//         ],
//         "position": [{"t": 0.0, "p": [0, 0.98, 0]}]}   optional local positions
//      ],
//      "events": [{"name": "ReloadEnd", "normalizedTime": 0.9}]   see events below;
//     }                                     every state playing the clip gets them
//   ],
//   "layers": [                            required, at least one; the first is the base
//     {"name": "Base",
//      "weight": 1.0,                       0..1, default 1 (the base layer always weighs 1)
//      "ikPass": true,                      default true on the base layer, false on others
//      "mask": {"parts": ["Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"],
//               "bones": ["Spine"]},        optional; the union of both lists, default all
//      "defaultState": "Idle",              default the first state
//      "states": [                          required, at least one, names unique in the layer
//        {"name": "Idle",
//         "clip": "Idle",                   optional; without a clip the state poses
//         "length": 1.0, "loop": false,     nothing and has its own length (default 1)
//                                           and loop flag: both only without a clip
//         "blend": {...},                   optional instead of "clip": see blends below
//         "speed": 1.0,                     default 1; negative plays backwards
//         "speedParameter": "speed",        optional float parameter multiplying the speed
//         "events": [                       optional
//           {"name": "ReloadStart", "time": 0.1},             seconds into the state, or
//           {"name": "ReloadEnd", "normalizedTime": 0.9,      a fraction of its length;
//            "float": 1.0, "int": 2, "string": "magazine"}    optional arguments
//         ],
//         "transitions": [                  optional, tried in order
//           {"to": "Walk",                  required, a state of the same layer
//            "conditions": [                all must hold
//              {"parameter": "is_move", "mode": "If"},
//              {"parameter": "speed", "mode": "Greater", "threshold": 0.1}],
//            "hasExitTime": true,           default true when "exitTime" is given
//            "exitTime": 0.9,               normalized, default 1
//            "duration": 0.25,              cross-fade seconds, default 0
//            "offset": 0.0}                 normalized start time of "to", default 0
//         ]}
//      ],
//      "anyStateTransitions": [             optional, tried before the current state's own;
//        {"to": "GetHit",                   conditions only (no exit time)
//         "conditions": [{"parameter": "get_hit", "mode": "If"}],
//         "duration": 0.1,
//         "canTransitionToSelf": false}     default false: not taken while already in "to"
//      ]}
//   ]
// }
//
// Blends. A state may play several clips at once, weighted by float
// parameters (AnimatorController.h gives the weights), instead of one clip:
//
//   {"name": "AimPitch", "loop": true,
//    "blend": {"type": "1D", "parameter": "aim_pitch",
//              "motions": [{"clip": "AimDown", "threshold": -60},
//                          {"clip": "AimLevel", "threshold": 0},
//                          {"clip": "AimUp", "threshold": 60}]}}
//
//   {"name": "Aim",
//    "blend": {"type": "2D", "parameterX": "aim_yaw", "parameterY": "aim_pitch",
//              "motions": [{"clip": "AimLeft", "position": [-1, 0]},
//                          {"clip": "AimLevel", "position": [0, 0]},
//                          {"clip": "AimUp", "position": [0, 1]}]}}
//
// A blend state has no "clip"; like a state without one it has its own
// "length" and "loop", and every clip is sampled at the state's normalized
// time (a clip's events do not come with it). The parameters must be float
// parameters; there are at least two motions, each with a known clip; 1D
// thresholds rise strictly down the list, and no two 2D motions share a
// position.
//
// Condition modes: "If" (bool or trigger set), "IfNot" (bool clear),
// "Greater" and "Less" (float or int against "threshold"), "Equals" and
// "NotEqual" (int, or float within 0.0001, against "threshold"). A
// transition needs at least a condition or an exit time. Taking a
// transition consumes the triggers of its conditions.

#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

// Parses a controller. On any fault it writes one error line,
// `Animator controller "<sourceName>" refused: <reason>`, and returns null.
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view text,
                                                                 std::string_view sourceName);

// Reads and parses a controller file; an unreadable file writes the error
// line `Animator controller "<path>" could not be read` and returns null.
std::shared_ptr<const AnimatorController> LoadAnimatorControllerFile(std::string_view path);

}  // namespace engine
