#pragma once

// The screens of one area that another opens, by name: WindowManager::factoryOf gives their factories,
// so the screen or manager that opens one does not include it.
enum class GameWindow {
    BattleMapSelect,   // campaign: the campaign's map
    WeekBattleSelect,  // campaign: the day's week battle (argument: the battle's ID, a GxInteger)
    Challenge,         // campaign: the challenge hall
    // campaign: the victory window over the battle. Argument: [the end reply's text (GxString), the call
    // that tells the creator the display has finished (GxCallFunc, may be absent), the annotation
    // (GxString), the credit flag (GxInteger, 1 credits the rewards)]. The window keeps its own touch
    // priority, above the battle's controls.
    BattleEndRewardShow,
    BattleStrategySelect,  // campaign: the battle's strategy selection, without arguments
    // campaign: a chapter's stages. Argument: [the chapter id, 0 normal or 1 elite, the stage's index in the
    // list, the entry kind (GxIntegers), a flag (GxBool)]
    BattleSelect,
    // campaign: the account's level-up popup, without arguments; not a window: its opener adds it to the
    // current page
    BattleEndLevelUp,
    BattleLegionSelect,  // campaign: the legion choice before a battle (argument: the stage id, a GxInteger)
    Quest,               // quests: the explore page, with the item and general draws
    EventMainPageAndSelector,  // quests: the events
    EverydaySignIn,            // quests: the daily sign-in
    GameEvents,                // quests: the events of the top bar
    Task,                      // quests: the tasks of the main menu
    GoldMint,                  // quests: the gold mint
    GeneralHandbook,           // cards: the generals' handbook
    StrategySecPage,           // cards: the strategies and counsellors
    // cards: a general's training page. Argument: [the general id (GxInteger), the opener's priority - 100
    // (GxInteger)]
    TrainSecPage,
    Friends,      // social: the friends
    Mailbox,      // social: the mailbox
    Legion,       // battle: the legion editor
    AccountInfo,  // ui: the account information
    Retry,        // ui: the one-button popup of the errors that stop the game
};
