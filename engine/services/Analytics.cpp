/*
 * Turns a dependency status into text; a value outside the enum reads as Unavailable.
 */
#include "engine/services/Analytics.h"

namespace engine {

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::Unavailable:
      return "Unavailable";
  }
  return "Unavailable";
}

}  // namespace engine
