// The prompts of a game: the "promts" rules (trigger#key%token), the queue they fill when a
// time has passed, a type is found or a number of finds is reached, and the prompt dialog,
// shown once per player.
#include <cstdio>
#include <cstdlib>

#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/progress_use.h"
#include "game/rule_text.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "scenes/profile_manager.h"

// The position of a name is its trigger number: SplitRule returns it as rule.index, which selects
// the rules in m_prompts. The order must match PromptTrigger.
const std::vector<std::string> PromptTriggerNames = {"time", "find", "count"};

namespace {

enum PromptTrigger { kTimePrompt, kFindPrompt, kCountPrompt };

}  // namespace

void CBaseGame::ParsePrompts(const std::string& ruleText) {
    m_prompts.clear();
    for (const std::string& token : RuleTokens(ruleText)) {
        RuleParts rule;
        if (SplitRule(token, PromptTriggerNames, false, "promts", &rule)) {
            // For "find#key%hint" the token "hint" is stored under "key" in the find rules. If two
            // rules share trigger and key, the later one in the sorted token set wins.
            m_prompts[rule.index][rule.key] = rule.value;
        }
    }
}

// Queues at most one prompt per call. With rules for 10 and 20 and 25 seconds passed, one is
// queued now and the other on the next call. Returning straight after the erase also avoids using
// the invalidated iterator.
void CBaseGame::TriggerTimePrompt(int seconds) {
    auto& rules = m_prompts[kTimePrompt];
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        if (static_cast<float>(std::atof(it->first.c_str())) <= static_cast<float>(seconds)) {
            m_promptQueue.push_back(it->second);
            rules.erase(it);
            return;
        }
    }
}

void CBaseGame::QueueKeyedPrompt(int trigger, const std::string& key) {
    auto& rules = m_prompts[trigger];
    const auto found = rules.find(key);
    if (found != rules.end()) {
        // The token is copied before the erase destroys it. Removing the rule makes it fire once
        // per ParsePrompts.
        m_promptQueue.push_back(found->second);
        rules.erase(found);
    }
}

void CBaseGame::TriggerFindPrompt(const char* type) {
    if (type != nullptr) {
        QueueKeyedPrompt(kFindPrompt, type);
    }
}

void CBaseGame::TriggerCountPrompt(int finds) {
    // Matched as text against the exact count: 5 finds meet the key "5", but not "05".
    QueueKeyedPrompt(kCountPrompt, std::to_string(finds));
}

void CBaseGame::ShowPrompt(const std::string& token) {
    char key[512];
    // The key ties the prompt to its place: token "hint" in game 7 of sub-location 2 of "attic"
    // becomes "attic_2_7_hint". Longer results are cut at 511 characters.
    std::snprintf(key, sizeof(key), "%s_%d_%d_%s", m_locationName.c_str(), m_subLocationNumber, m_gameNumber,
                  token.c_str());
    if (g_profileManager.GetCurrentProfile() != nullptr && !RecordPromptShown(key)) {
        return;
    }
    for (const TPromt& record : m_promptRecords) {
        if (record.token != token) {
            continue;
        }
        // A missing window or one of another class gives null, and the search goes on with the
        // next record of this token.
        if (auto* dialog = dynamic_cast<CXDialog*>(g_guiManager.FindGui(2, "promt_dialog"))) {
            g_controllerHooks.fillPromptDialog(dialog, record);
            dialog->Show();
            return;
        }
    }
}
