#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/shell/GuideStep.h"
#include "engine/base/GxObject.h"

// The tutorial: the script's steps by group, the current group, the names each group waits for and the
// last step completed in each group. Screens report what the player did with trigger(name); the manager
// then shows the next step through the overlay (GameGuideLayer) or takes the overlay down. Which step
// follows which is the script's business ("tutorial_new.xml", read once when the manager is made); the
// code only decides when a group starts.
//
// Finished ids (groups, as the callers test them) are the account record's (DB_User): the login data
// fills its list, and each id finished here is also marked in the user defaults. While the tutorial is
// disabled ("GuideOpen" off, or no readable script) every id reads as finished and nothing is shown. Main
// thread only.
class GameGuideManager : public gx::GxObject {
public:
    // The overlay's place in the running scene.
    static constexpr int kLayerTag = 89757;
    static constexpr int kLayerZOrder = 2147483646;
    // The end id that hands over to the scripted first battle, and that battle's stage.
    static constexpr int kFirstBattleEndId = 1;
    static constexpr int kFirstBattleStage = 10000;

    // Made, and the script read, at the first call.
    static GameGuideManager* getInstance();
    // The manager if made, else null: for the overlay leaving after the manager has gone.
    static GameGuideManager* getExistingInstance();
    // Tests start each case from a fresh manager, enabled; the game keeps its one.
    static void destroyInstance();

    // Callable before the manager exists; an unreadable script clears it for the run.
    static void setEnabled(bool enabled);
    static bool isEnabled();

    bool isEquipmentGuideStarted() const { return m_equipmentGuideStarted; }
    void setEquipmentGuideStarted(bool started) { m_equipmentGuideStarted = started; }
    int getGuideGroup() const { return m_currentGroup; }
    void setGuideGroup(int group) { m_currentGroup = group; }

    // True while the tutorial is disabled, or when the id is in the finished list.
    bool isGuideDone(int id) const;
    // Reports a name ("" advances without one): shows the step it brings up, else the next step without
    // conditions, else takes the overlay down. A group without steps leaves everything as it is.
    void trigger(const std::string& name);
    // The current group waits for the step's triggers (-1: the group's last completed step); the names it
    // waited for are dropped but those containing "unlock".
    void resetStepConditions(int stepId);
    void addCondition(const std::string& name, int group);
    // Every occurrence of the name leaves the current group's list.
    void removeCondition(const std::string& name);
    // The current group's last completed step, or -1.
    int currentStepId() const;
    // Records the step as completed and finishes its end ids; end id 1 locks touches and starts the first
    // battle 0.2 s of scheduler time later.
    void completeStep(int stepId);
    // Finishes one id: its user default mark is set and flushed, and the whole list goes to the server.
    void markDone(int id);
    static std::string groupKey(int id);
    // Replaces the overlay by one for the step.
    bool showStep(const GuideStep& step);
    // Takes the overlay down; false.
    bool hideGuideLayer();
    bool isGuideLayerShown() const { return m_guideLayerShown; }
    // The overlay's own record of being on the stage.
    void setGuideLayerShown(bool shown) { m_guideLayerShown = shown; }
    // Makes the group current, waiting for its first steps' names, and shows a first step that needs none.
    void startGroup(int group);
    // Starts the next chapter of the town (groups 2 to 5) once the first battle is finished; false when
    // nothing started or an overlay is shown.
    bool startGuide();

    // Battle hooks: a new round has been announced; a wave passes from its start to the deal.
    void onNewRound();
    bool onNewWave();
    // Starts the strategy tutorial (groups 1400, 1410) once the battle's gauge pays for an equipped
    // strategy; false when none starts.
    bool startEquipmentGuide();

    // The step of a group, or null.
    const GuideStep* findStep(int group, int id) const;
    // The names a group waits for, in order.
    std::vector<std::string> getPendingNames(int group) const;

    // The latest kReportedNamesKept names reported to this manager (not the bare advances), in order,
    // whether or not they moved the tutorial on.
    static constexpr size_t kReportedNamesKept = 64;
    const std::vector<std::string>& getReportedNames() const { return m_reportedNames; }

private:
    using GroupSteps = std::map<int, GuideStep>;

    GameGuideManager() = default;
    void loadSteps();
    bool isEligible(const GuideStep& step, int lastCompleted) const;

    bool m_equipmentGuideStarted = false;
    int m_currentGroup = -1;
    bool m_guideLayerShown = false;
    std::map<int, GroupSteps> m_steps;
    std::map<int, std::vector<std::string>> m_pendingNames;
    std::map<int, int> m_lastCompleted;
    std::vector<std::string> m_reportedNames;
};
