/*
 * Puts a stage type check in front of the general battle creation, which gets the request's
 * parameters unchanged.
 */
#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/localserver/BattlePeer.h"

namespace {

constexpr int kChallengeBattleType = 4;

}  // namespace

FakeGameReply BattlePeer::createChallenge(const std::string& account, const Params& params) {
    const BattleStageRecord* stage = m_stages->find(stringToInt(requestParam(params, "id")));
    // The null test must come first; a refusal here returns before any account state changes.
    if (!stage || stage->getBattleType() != kChallengeBattleType) {
        return FakeGameReply::status('0', "0");
    }
    return create(account, params);
}
