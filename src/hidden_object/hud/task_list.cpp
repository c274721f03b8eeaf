/*
 * Keeps the list of open tasks. A load reads the tasks from XML, then replays the profile's
 * finished actions to strike them out; later completions take the same path and can also be
 * recorded in the profile.
 */
#include "hidden_object/hud/task_list.h"

#include <algorithm>

#include "data/binding/document_loader.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

TTaskStruct g_taskList;

bool ReadTaskStruct(const TiXmlElement* element, TTaskStruct* out, const char* path) {
    if (ReadXml(element, out)) {
        return true;
    }
    LogXmlReadFailure(path, *element);
    return false;
}

void LoadTaskActions(const std::string& path) {
    TiXmlDocument document(path.c_str());
    if (!LoadXmlDocument(&document, path.c_str(), XmlSource::kDiskFirst)) {
        return;
    }
    if (const TiXmlElement* root = FindXmlRoot(document, "root", path.c_str())) {
        // Earlier tasks go even if the read then fails; without a root they stay.
        g_taskList.tasks.clear();
        static_cast<void>(ReadTaskStruct(root, &g_taskList, path.c_str()));
    }
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    for (const auto& [task, actions] : profile->progress.taskActions) {
        for (const std::string& action : actions) {
            // Not recorded again, as these actions come from the very map being walked.
            CompleteTaskAction(task, action, false);
        }
    }
}

void CompleteTaskAction(const std::string& task, const std::string& action, bool record) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    auto& tasks = g_taskList.tasks;
    const auto found = std::ranges::find(tasks, task, &TTask::name);
    if (found != tasks.end()) {
        auto& actions = found->sub_actions;
        if (const auto entry = std::ranges::find(actions, action); entry != actions.end()) {
            actions.erase(entry);
            // With actions a and b, finishing a keeps the task; finishing b then removes it.
            if (actions.empty()) {
                tasks.erase(found);
            }
        }
    }
    // Recorded even when the list lacks the action, so a later load can strike it out.
    if (record) {
        profile->progress.taskActions[task].insert(action);
    }
}
