// The answers to the requesters and the run summary's "ads".
#include "ads/player/AdPlayer.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace vx {

namespace {

const char* kindName(AdPlayer::RequestKind kind) {
    switch (kind) {
    case AdPlayer::RequestKind::Interstitial: return "interstitial";
    case AdPlayer::RequestKind::Rewarded: return "rewarded";
    case AdPlayer::RequestKind::Timed: return "timed";
    }
    return "interstitial";
}

}  // namespace

void AdPlayer::answerRequests() {
    // Every request of the cycle is answered once, each by its own kind: a rewarded request
    // with whether the reward was earned, any other with whether an advertisement was seen.
    std::vector<OpenRequest> answered;
    answered.swap(open_);
    for (const OpenRequest& r : answered) {
        const bool rewarded = r.kind == RequestKind::Rewarded && isRewarded;
        AdRecord& record = records_[r.record];
        record.finished = world().time().timeAsDouble();
        record.slot = shownSlot_;
        record.seen = adSeen;
        record.rewarded = rewarded;
        dueAnswers_.push_back({r.requester, r.kind == RequestKind::Rewarded ? rewarded : adSeen});
    }
    if (answerHold_ == 0) deliverAnswers();
}

void AdPlayer::deliverAnswers() {
    // A requester may ask again from inside its answer; by now this cycle is over.
    std::vector<std::pair<Ref<SceneObject>, bool>> due;
    due.swap(dueAnswers_);
    for (const auto& [requester, value] : due)
        if (SceneObject* object = requester.get()) object->sendMessage("VorlaneVideoAdFinished", value);
}

AdPlayer::AnswerHold::AnswerHold(AdPlayer& player) : player_(player) { ++player_.answerHold_; }

AdPlayer::AnswerHold::~AnswerHold() {
    if (--player_.answerHold_ == 0) player_.deliverAnswers();
}

void AdPlayer::writeSummary(nlohmann::json& out) const {
    out = nlohmann::json::array();
    for (const AdRecord& r : records_) {
        out.push_back({{"requested", r.requested},
                       {"finished", r.finished ? nlohmann::json(*r.finished) : nlohmann::json(nullptr)},
                       {"kind", kindName(r.kind)},
                       {"slot", r.slot.empty() ? nlohmann::json(nullptr) : nlohmann::json(r.slot)},
                       {"seen", r.seen},
                       {"rewarded", r.rewarded}});
    }
}

}  // namespace vx
