/*
 * Holds the state that the connections of the process share, and turns the exported control calls
 * into work on it. A published row is packed into a Message and offered to each attached link
 * while the centre is locked. The links only queue it, and their own threads deliver it later,
 * outside this lock. Refusal counts, the settings seen last and the kept callbacks sit behind the
 * same lock.
 */
#include "sim/message_centre/centre.h"

#include <vector>

#include "middleware/biz_packet/packer.h"
#include "middleware/messaging/sdk.h"
#include "platform/process.h"
#include "sim/message_centre/control.h"
#include "support/text.h"
#include "support/text_out.h"

namespace reentrust::sim {
namespace {

// An entry without exactly one '=' is skipped, and the first of two entries for a topic wins:
// "A=2,B,A=5" gives only A with 2.
std::map<std::string, std::int32_t> ParseRefusals(std::string_view text) {
  std::map<std::string, std::int32_t> refusals;
  for (const std::string_view entry : Split(text, ',')) {
    const std::vector<std::string_view> sides = Split(entry, '=');
    if (sides.size() == 2) refusals.emplace(sides[0], ParseInt32(sides[1]).value_or(0));
  }
  return refusals;
}

struct Centre {
  std::mutex mutex;  // taken before a link's own
  std::vector<Link*> links;
  std::map<std::string, std::int32_t> refusals = ParseRefusals(platform::EnvironmentValue(kRefusalsVariable));
  Settings last_settings;
  std::vector<std::shared_ptr<IReferenceCounted>> kept;
};

Centre& TheCentre() {
  static Centre centre;
  return centre;
}

// The lock is not recursive, so an action must not call anything that locks the centre again. The
// result is returned by value, so no reference to the shared state outlives the lock.
template <typename Action>
auto WithCentre(Action action) {
  Centre& centre = TheCentre();
  const std::lock_guard lock(centre.mutex);
  return action(centre);
}

using Row = std::vector<std::pair<std::string, std::string>>;

std::string Pack(const Row& row) {
  TBiz2Packer packer;
  packer.BeginPack();
  std::int32_t column = 0;
  for (const auto& [name, value] : row) {
    packer.AddStringField(name, static_cast<std::int32_t>(value.size()));
    packer.FieldByKey(column++)->SetValue(value);
  }
  packer.EndPack();
  return packer.GetBuffer();
}

std::int32_t Publish(const Message& message) {
  return WithCentre([&](Centre& centre) {
    std::int32_t reached = 0;
    for (Link* link : centre.links) reached += link->Offer(message);
    return reached;
  });
}

}  // namespace

void Attach(Link& link) {
  WithCentre([&](Centre& centre) { centre.links.push_back(&link); });
}

void Detach(Link& link) {
  WithCentre([&](Centre& centre) { std::erase(centre.links, &link); });
}

bool TakeRefusal(const std::string& topic) {
  return WithCentre([&](Centre& centre) {
    // A topic not seen before is entered with 0, which refuses nothing. A count of 2 gives true
    // twice and then false.
    std::int32_t& left = centre.refusals[topic];
    if (left <= 0) return false;
    --left;
    return true;
  });
}

void RememberSettings(const Settings& settings) {
  WithCentre([&](Centre& centre) { centre.last_settings = settings; });
}

void KeepIfAsked(std::shared_ptr<IReferenceCounted> callback) {
  if (platform::EnvironmentValue(kKeepCallbacksVariable).empty()) return;
  WithCentre([&](Centre& centre) { centre.kept.push_back(std::move(callback)); });
}

REENTRUST_EXPORT int32_t McPublish(const char* topic, const char* const* names, const char* const* values,
                                   int32_t count) {
  Row fields;
  for (int32_t i = 0; i < count; ++i) fields.emplace_back(names[i], values[i]);
  Row keywords;
  for (int i = 1; i <= kKeywordCount; ++i) keywords.emplace_back(StrCat("keyword", i), kEmptyKeyword);
  return Publish({topic, Pack(fields), Pack(keywords)});
}

REENTRUST_EXPORT int32_t McPublishPacked(const char* topic, const char* body, int32_t body_length, const char* keywords,
                                         int32_t keywords_length) {
  // The strings copy the caller's bytes, because the message may still be queued after this call
  // has returned.
  return Publish(
      {topic, std::string(sdk::Bytes(body, body_length)), std::string(sdk::Bytes(keywords, keywords_length))});
}

REENTRUST_EXPORT void McDrop() {
  WithCentre([](Centre& centre) {
    // A cut link stays in the list until its connection detaches it, and cutting it again does
    // nothing.
    for (Link* link : centre.links) link->Cut();
  });
}

REENTRUST_EXPORT void McRefuse(const char* topic, int32_t count) {
  // Replaces what is left of an earlier count, including one from the environment, and does not
  // add to it.
  WithCentre([&](Centre& centre) { centre.refusals[topic] = count; });
}

REENTRUST_EXPORT void McSetting(const char* section, const char* key, TextOut* value) {
  // The text is copied under the lock and handed to the caller after it is released.
  Assign(value, WithCentre([&](Centre& centre) { return centre.last_settings[{section, key}]; }));
}

}  // namespace reentrust::sim
