#pragma once

#include <string>

#include "Classes/base/ConstantTable.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"

// The game's fixed vocabulary, read by every module. All of it is literal and constant-initialised (the
// server link's own is in net/ServerEndpoints.h).

// Screen.
inline constexpr gx::GxSize DESIGN_SIZE(960.0f, 640.0f);
inline constexpr gx::GxPoint DESIGN_CENTER(DESIGN_SIZE / 2.0f);
// Behind pop-ups, and the darker one of some screens.
inline constexpr gx::gxColor4B MASK_COLOR{0, 0, 0, 178};
inline constexpr gx::gxColor4B MASK_COLOR_DARK{0, 0, 0, 204};
// One card of the battle hand in the in-battle selection windows.
inline constexpr gx::GxSize CARD_SIZE(111.0f, 153.0f);

// Nations by id: display name and the image of the coloured card border ("" for none).
inline constexpr ConstantEntry<const char*> kNationNames[] = {
    {0, "没有国家"}, {1, "魏国"}, {2, "蜀国"}, {3, "吴国"}, {4, "袁氏"}, {5, "西凉"}, {6, "汉"}, {7, "群雄"},
};
inline constexpr ConstantTable<const char*> NATION_NAME(kNationNames, "");
inline constexpr ConstantEntry<const char*> kNationFrames[] = {
    {0, ""}, {1, "color_type_24.png"}, {2, "color_type_21.png"}, {3, "color_type_22.png"}, {4, ""}, {5, ""},
    {6, ""}, {7, "color_type_23.png"},
};
inline constexpr ConstantTable<const char*> NATION_FRAME(kNationFrames, "");

// Troop types by id.
inline constexpr ConstantEntry<const char*> kTroopTypeNames[] = {
    {0, "无类型"}, {11, "枪兵"}, {12, "步兵"}, {13, "骑兵"}, {14, "特种兵"},
};
inline constexpr ConstantTable<const char*> TROOP_TYPE_NAME(kTroopTypeNames, "");

// The tutorial script, and the trigger and condition names screens pass to the tutorial (besides "").
inline constexpr const char* GUIDE_FILE = "tutorial_new.xml";
inline constexpr const char* GUIDE_TRIGGERS[] = {
    "select",          "popupView",      "closeView",   "unlockTrainEnd", "unlockSmithEnd",
    "unlockLegionEnd", "enemyAttackEnd", "newRound",    "newWave",        "bossShow",
    "scrollStart",     "scrollEnd",      "equipChange",
};

// Battle: where a unit the battle data marks stands, the skeleton event names by event kind, the unit
// animations by animation state (a new unit starts in state 1), and the skeleton every battle shares.
inline constexpr gx::GxPoint BATTLE_FIXED_POSITION(93.0f, 280.0f);
inline constexpr const char* SKELETON_EVENT_NAMES[] = {
    "none", "gongji", "start", "end", "complete", "shouji", "xuqi", "xiaoshi", "jiatexiao",
};
struct UnitAnimation {
    const char* name;
    bool loops;
};
inline constexpr UnitAnimation UNIT_ANIMATIONS[] = {
    {"none", false},     {"daiji", true},   {"yidong", true},
    {"shouji_1", false}, {"siwang", false}, {"xiaoshi", false},
};
inline constexpr const char* COMMON_SKELETON_FILE = "Skeleton/common.json";
inline constexpr const char* COMMON_SKELETON_ATLAS = "SkeletonAtlas/common/skeleton.atlas";

// Notification names of the battle and of the cards of the battle hand.
inline constexpr const char* NOTICE_TARGET_SELECT = "TargetSelectPost";
inline constexpr const char* NOTICE_TARGET_TAUNT = "TargetTauntPost";
inline constexpr const char* NOTICE_BUFF_STATE_SHOW = "BuffStateShowPost";
inline constexpr const char* NOTICE_BUFF_STATE_HIDE = "BuffStateHidePost";
inline constexpr const char* NOTICE_POKER_TOUCH_IN = "PokerTouchInEvent346";
inline constexpr const char* NOTICE_POKER_TOUCH_OUT = "PokerTouchOutEvent236";
inline constexpr const char* NOTICE_POKER_LONG_TOUCH_IN = "PokerLongTouchInEvent304";
inline constexpr const char* NOTICE_POKER_LONG_TOUCH_OUT = "PokerLongTouchOutEvent378";
// The hand type of the chosen cards (a GxInteger), for the attack panel.
inline constexpr const char* NOTICE_POKER_ATK_CHANGE = "PokerATKChange";
// A playable choice of cards lights the play-cards button; an empty one, or a turn going out, dims it.
inline constexpr const char* NOTICE_ATTACK_BUTTON_LIGHT = "unLuckAttackButton";
inline constexpr const char* NOTICE_ATTACK_BUTTON_DIM = "luckAttackButton";

// General cards by state: the badge image of the general avatars and the training page's action.
inline constexpr ConstantEntry<const char*> kGeneralBadgeImages[] = {
    {0, ""},
    {1, "wu_jiang_xin_wu_zhuang_bei_zi.png"},
    {2, "wu_jiang_xin_ke_zhuang_bei_zi.png"},
    {3, "wu_jiang_xin_ke_he_cheng_zi.png"},
};
inline constexpr ConstantTable<const char*> GENERAL_BADGE_IMAGE(kGeneralBadgeImages, "");
inline constexpr ConstantEntry<const char*> kGeneralActionTexts[] = {
    {0, "详细信息"},
    {1, "训练"},
    {2, "获取"},
    {3, "升官"},
};
inline constexpr ConstantTable<const char*> GENERAL_ACTION_TEXT(kGeneralActionTexts, "");

// Counting words of the explore screens: 0 and 1 both give "一".
inline constexpr ConstantEntry<const char*> kNumeralTexts[] = {
    {0, "一"}, {1, "一"}, {2, "二"}, {3, "三"}, {4, "四"},  {5, "五"},
    {6, "六"}, {7, "七"}, {8, "八"}, {9, "九"}, {10, "十"},
};
inline constexpr ConstantTable<const char*> NUMERAL_TEXT(kNumeralTexts, "");

// Activities and tasks: the refusal texts of an activity by error code, and the task notifications.
inline constexpr ConstantEntry<const char*> kActivityErrorTexts[] = {
    {1, "该活动未完成"}, {2, "该活动未开始：#2"}, {3, "该活动已经提交"},
    {4, "未找到该活动"}, {5, "该活动已过期"},     {6, "服务器错误"},
};
inline constexpr ConstantTable<const char*> ACTIVITY_ERROR_TEXT(kActivityErrorTexts, "");
inline constexpr const char* NOTICE_TASK_SINGLE_UPDATE = "TaskInfoSingleUpdatePost326";
inline constexpr const char* NOTICE_TASK_DAILY_UPDATE = "TaskInfoDailyUpdatePost346";

// Keys of the server push records: tasks, hand-pattern counts, game events.
inline constexpr const char* PUSH_KEY_TASK = "1";
inline constexpr const char* PUSH_KEY_HAND_PATTERN = "2";
inline constexpr const char* PUSH_KEY_GAME_EVENT = "3";
