// The task list: a task file read in place of the list, with what the profile records as done
// taken out again, and sub-actions completed one at a time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hidden_object/hud/task_list.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

// "boat" names "rope" twice, so taking out one entry can be told from taking out every match.
// "empty" has no sub-actions from the start, which sets it apart from a task that completions have
// emptied.
constexpr char kTasks[] = R"(<?xml version="1.0"?>
<root><tasks>
  <task><name>boat</name><sub_actions><action>rope</action><action>oar</action><action>rope</action></sub_actions></task>
  <task><name>inn</name><sub_actions><action>key</action></sub_actions></task>
  <task><name>empty</name></task>
</tasks></root>)";

// Each test starts with an empty global list and a single current profile, "tasker", whose
// progress holds the completed actions.
class TaskListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_taskList = {};
        g_profileManager.profiles.clear();
        // Reset together with the profiles, since a cached pointer would outlive the entry it
        // points to.
        g_profileManager.cachedProfile = nullptr;
        g_profileManager.GetOrAddProfile(L"tasker").name = L"tasker";
        g_profileManager.currentName = L"tasker";
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("kelmora_tasks_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        g_taskList = {};
        g_profileManager.profiles.clear();
        g_profileManager.currentName.clear();
        g_profileManager.cachedProfile = nullptr;
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of its statement, so the text is on disk before a
    // test loads the returned path.
    std::string Write(const char* name, const std::string& text) const {
        const std::filesystem::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Returns a reference, so a test can seed the record before a load as well as read it
    // afterwards.
    static std::map<std::string, std::set<std::string>>& Done() {
        return g_profileManager.GetCurrentProfile()->progress.taskActions;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const TTask& task : g_taskList.tasks) {
            names.push_back(task.name);
        }
        return names;
    }

    std::filesystem::path dir_;
};

TEST_F(TaskListTest, CompletionsTakeOutTheFirstEntryAndAFinishedTaskGoes) {
    LoadTaskActions(Write("task_action.xml", kTasks));
    ASSERT_EQ(Names(), (std::vector<std::string>{"boat", "inn", "empty"}));
    CompleteTaskAction("boat", "rope", true);
    EXPECT_EQ(g_taskList.tasks[0].sub_actions, (std::vector<std::string>{"oar", "rope"}));
    // With false the completion still changes the list but is not recorded: the profile's record
    // compared below has no "inn".
    CompleteTaskAction("inn", "key", false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"boat", "empty"})) << "the inn's last sub-action went";
    // Unknown ones change nothing in the list but are still recorded.
    CompleteTaskAction("boat", "sail", true);
    CompleteTaskAction("mill", "stone", true);
    EXPECT_EQ(g_taskList.tasks[0].sub_actions.size(), 2u);
    EXPECT_EQ(Done(), (std::map<std::string, std::set<std::string>>{
                          {"boat", {"rope", "sail"}}, {"mill", {"stone"}}}));
    CompleteTaskAction("boat", "oar", true);
    CompleteTaskAction("boat", "rope", true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty"})) << "a task empty in the file stays";
}

TEST_F(TaskListTest, ALoadTakesOutWhatTheProfileRecordsAndABadFileKeepsTheList) {
    // Each recorded action takes out one entry: rope, oar, rope leaves one rope, while the inn
    // loses its only key and goes.
    Done() = {{"boat", {"oar", "rope"}}, {"inn", {"key"}}};
    const std::string tasks = Write("task_action.xml", kTasks);
    LoadTaskActions(tasks);
    ASSERT_EQ(Names(), (std::vector<std::string>{"boat", "empty"}));
    EXPECT_EQ(g_taskList.tasks[0].sub_actions, (std::vector<std::string>{"rope"}));

    struct Case {
        const char* label;
        std::string path;
    };
    const Case cases[] = {
        {"a missing file", (dir_ / "none.xml").string()},
        {"a broken file", Write("broken.xml", "<root><tasks>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LoadTaskActions(c.path);
        EXPECT_EQ(Names(), (std::vector<std::string>{"boat", "empty"}));
        // The remaining rope shows that a failed load does not take out the recorded actions
        // again; "rope" is recorded and would otherwise be gone.
        EXPECT_EQ(g_taskList.tasks[0].sub_actions.size(), 1u);
    }
    // Without a profile nothing is completed.
    auto profiles = std::move(g_profileManager.profiles);
    // A moved-from container has no guaranteed content, so it is emptied explicitly.
    g_profileManager.profiles.clear();
    g_profileManager.cachedProfile = nullptr;
    CompleteTaskAction("boat", "rope", true);
    EXPECT_EQ(g_taskList.tasks[0].sub_actions.size(), 1u);
    // Put back before the next load, which needs the recorded actions; the current name was never
    // changed.
    g_profileManager.profiles = std::move(profiles);
    // Another root reads nothing, but the recorded actions are taken out once more: the
    // second "rope" goes, and the boat with it.
    LoadTaskActions(Write("other.xml", "<tasks><task><name>x</name></task></tasks>"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty"}));
}

}  // namespace
