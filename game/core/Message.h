#pragma once
// A message of the bus: its kind and a short payload of integers and
// enumeration values, read by position as each kind documents.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>

namespace game {

// The numbering is stored and shared: never renumber. 15 and 16 are unused.
enum class VellMessageType : std::int32_t {
  OnGameStart = 0,
  OnGamePlay = 1,
  OnGamePause = 2,
  OnGameEnd = 3,
  OnWinGame = 4,
  OnLoseGame = 5,
  OnDataChange = 6,
  OnFirstTime = 7,
  OnWatchAds = 8,
  OnSceneLoaded = 9,
  OnCashChange = 10,
  OnGoldChange = 11,
  OnMetalChange = 12,
  OnKeyChange = 13,
  OnLoadGamePLayScene = 14,
  TutorialDialog = 17,
  OnOpenCrate = 18,
  OnShoot = 19,
  OnShootHelmets = 20,
  OnDestroyVehicles = 21,
  OnKillEnermy = 22,
  OnHeadShoot = 23,
  OnAmmoChange = 24,
};

const char* ToString(VellMessageType type);

// One boxed value: a 32-bit integer or an enumeration value, which keeps its
// type so that a reader asking for the wrong type is caught in debug builds.
class MessageValue {
 public:
  template <typename T>
  requires(std::is_integral_v<T> || std::is_enum_v<T>)
      MessageValue(T value)  // NOLINT: boxing is implicit, like the payloads it models
      : value_(static_cast<std::int32_t>(value)), type_(TypeTag<T>()) {}

  template <typename T>
  T Get() const {
    assert(Is<T>() && "message payload read as the wrong type");
    return static_cast<T>(value_);
  }
  template <typename T>
  bool Is() const {
    return type_ == TypeTag<T>();
  }
  std::int32_t Raw() const { return value_; }

 private:
  template <typename T>
  static const void* TypeTag() {
    // Plain integers of any width box as one kind, as they do on the wire.
    if constexpr (std::is_integral_v<T>) {
      return &kIntegerTag;
    } else {
      static const char tag = 0;
      return &tag;
    }
  }
  static constexpr char kIntegerTag = 0;
  std::int32_t value_;
  const void* type_;
};

// A payload of at most four values, kept inline so that sending a message
// never touches the heap.
class MessageData {
 public:
  static constexpr std::size_t kCapacity = 4;
  MessageData() = default;
  MessageData(std::initializer_list<MessageValue> values) {
    assert(values.size() <= kCapacity);
    for (const auto& v : values)
      if (size_ < kCapacity) values_[size_++] = v;
  }
  std::size_t size() const { return size_; }
  std::size_t Length() const { return size_; }
  const MessageValue& operator[](std::size_t i) const {
    assert(i < size_);
    return values_[i];
  }

 private:
  std::array<MessageValue, kCapacity> values_{MessageValue(0), MessageValue(0), MessageValue(0),
                                              MessageValue(0)};
  std::size_t size_ = 0;
};

class Message {
 public:
  explicit Message(VellMessageType kind) : type(kind) {}
  Message(VellMessageType kind, MessageData payload) : type(kind), data(payload) {}

  VellMessageType type;
  std::optional<MessageData> data;  // absent for kinds without a payload
};

// Every subscriber implements this and switches on message.type. Entries of
// the bus notice when the subscriber is gone, through the token below.
class IMessageHandle {
 public:
  virtual void Handle(const Message& message) = 0;

 protected:
  IMessageHandle() : alive_(std::make_shared<bool>(true)) {}
  IMessageHandle(const IMessageHandle&) : IMessageHandle() {}
  IMessageHandle& operator=(const IMessageHandle&) { return *this; }
  virtual ~IMessageHandle() { *alive_ = false; }

 private:
  friend class MessageManager;
  std::shared_ptr<bool> alive_;
};

}  // namespace game
