// The achievements of a game: the "achievements" rules (kind$parameter#key%name), the
// choice among them when the game asks, the award with its dialog, and the dialog for a
// found part of a global object.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "core/localization_table.h"
#include "core/profile_settings.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "game/progress_use.h"
#include "game/rule_text.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "scenes/achievement_list.h"
#include "scenes/profile_manager.h"
#include "services/media/sound_manager.h"
#include "services/translator.h"

// The order must match AchievementKind: the index SplitRule gives for a name becomes the key that
// CheckAchievement looks up by kind.
const std::vector<std::string> AchievementNames = {"end",          "find",      "attentiveness",
                                                   "false_clicks", "finds_all", "speed"};

namespace {

enum AchievementKind { kEnd, kFind, kAttentiveness, kFalseClicks, kFindsAll, kSpeed };

// A threshold above any count of clicks or finds: a larger one is a broken rule.
constexpr int kMaxThreshold = 1000000;
// False-click rules count only below this many clicks.
constexpr int kFalseClickCeiling = 100;

using Rules = std::map<std::pair<std::string, std::string>, std::string>;

// Empty when the parameter is no acceptable number; the callers then pass over that rule instead
// of reading it as 0.
std::optional<int> Threshold(const std::string& parameter) {
    return ParseWholeNumber(parameter, kMaxThreshold);
}

// Takes the highest threshold the player has reached: with rules for 50 and 80, a value of 70
// gives the rule for 50. The result is empty when none is reached, and on a tie the first in map
// order stays.
std::string ChooseAttentiveness(const Rules& rules, int attentiveness) {
    std::string chosen;
    std::optional<int> best;
    for (const auto& [head, name] : rules) {
        const std::optional<int> t = Threshold(head.first);
        if (t && *t <= attentiveness && (!best || *t > *best)) {
            best = t;
            chosen = name;
        }
    }
    return chosen;
}

// Takes the lowest threshold that still covers the clicks: with rules for 5 and 10, 3 clicks give
// the rule for 5, 6 clicks the one for 10, and 11 clicks give none.
std::string ChooseFalseClicks(const Rules& rules, int falseClicks) {
    std::string chosen;
    std::optional<int> best;
    for (const auto& [head, name] : rules) {
        const std::optional<int> t = Threshold(head.first);
        if (t && *t >= falseClicks && *t < kFalseClickCeiling && (!best || *t < *best)) {
            best = t;
            chosen = name;
        }
    }
    return chosen;
}

// Takes the rule with the smallest limit among those the play time passes; limits of 10000 or more
// never count. The parameter is the limit and the key is the factor of a second test.
std::string ChooseSpeed(const Rules& rules, float playTime) {
    std::string chosen;
    float best = 10000.0f;
    for (const auto& [head, name] : rules) {
        const auto limit = static_cast<float>(std::atof(head.first.c_str()));
        const auto factor = static_cast<float>(std::atof(head.second.c_str()));
        // With limit 300, factor 200 and time 250 the quotient is 125, which passes; with factor
        // 100 it is 250, which fails. A key read as 0 makes the quotient infinite or NaN for any
        // time from 0 up, so that rule never matches.
        if (playTime <= limit && limit < best && playTime / factor * 100.0f <= factor) {
            chosen = name;
            best = limit;
        }
    }
    return chosen;
}

// Null both when no such element exists and when it is not a dialog, so callers have to check the
// result.
CXDialog* HudDialog(const char* name) {
    return dynamic_cast<CXDialog*>(g_guiManager.FindGui(2, name));
}

void SetChildText(CBaseGui* dialog, const char* child, const std::wstring& text) {
    // The cast also gives null for a missing child, so a dialog layout without this text control
    // is simply passed over.
    if (auto* control = dynamic_cast<CText*>(dialog->FindChild(child))) {
        control->SetText(text);
    }
}

// The picture child takes the sprite; it stays where it is without a position.
void SetChildSprite(CBaseGui* dialog, hgeSprite* sprite, const hgeVector* position = nullptr) {
    CBaseGui* picture = dialog->FindChild("Data_Spt");
    if (picture == nullptr) {
        return;
    }
    picture->SetSprite(sprite);
    if (position != nullptr) {
        picture->pos = *position;
    }
}

void SetCongratulation(CBaseGui* dialog) {
    SetChildText(dialog, "rich_text_congratulation", g_translator.Translate("congratulation"));
}

}  // namespace

void CBaseGame::ParseAchievements(const std::string& ruleText) {
    // Rules of an earlier text must not survive into the new set.
    m_achievementRules.clear();
    for (const std::string& token : RuleTokens(ruleText)) {
        RuleParts rule;
        if (SplitRule(token, AchievementNames, true, "achievements", &rule)) {
            // Parameter and key together identify a rule within its kind, so a later token with
            // the same pair replaces the earlier name.
            m_achievementRules[rule.index][{rule.parameter, rule.key}] = rule.value;
        }
    }
}

// Picks at most one name for the kind and passes it to AwardAchievement, except for kFindsAll,
// which may award several and makes its own calls. A kind without rules ends at once.
void CBaseGame::CheckAchievement(int kind) {
    const auto found = m_achievementRules.find(kind);
    if (found == m_achievementRules.end()) {
        return;
    }
    const Rules& rules = found->second;
    std::string chosen;
    switch (kind) {
    case kEnd:
        // First means first in the map's text order, not in the rule text: parameter "10" comes
        // before "9".
        chosen = rules.empty() ? std::string() : rules.begin()->second;
        break;
    case kAttentiveness:
        chosen = ChooseAttentiveness(rules, m_attentiveness);
        break;
    case kFalseClicks:
        chosen = ChooseFalseClicks(rules, m_falseClicks);
        break;
    case kFindsAll:
        AwardFindsAll(rules);
        return;
    case kSpeed:
        chosen = ChooseSpeed(rules, m_playTime);
        break;
    // kFind ends up here; the name stays empty and AwardAchievement drops it.
    default:
        break;
    }
    // Dialogs are numbered from 1 and kinds from 0, so kEnd uses dialog 1 and kSpeed dialog 6.
    AwardAchievement(chosen, kind + 1);
}

// Per object type in order, the rule whose count equals the finds of this game and earlier
// ones: the award dialog ends on the last type's.
void CBaseGame::AwardFindsAll(const Rules& rules) {
    if (g_profileManager.GetCurrentProfile() == nullptr) {
        return;
    }
    std::map<std::string, std::map<int, std::string>> byType;
    for (const auto& [head, name] : rules) {
        if (const std::optional<int> count = Threshold(head.first)) {
            // In this kind the key is the object type, so the rules are regrouped as type, then
            // count, then name.
            byType[head.second][*count] = name;
        }
    }
    for (const auto& [type, names] : byType) {
        const auto inGame = m_foundCounts.find(type);
        const int total = (inGame != m_foundCounts.end() ? inGame->second : 0) + ProfileFindCount(type);
        // Only an exact match counts: 7 earlier finds and 3 in this game reach a rule for 10,
        // while a total of 11 does not.
        const auto reached = names.find(total);
        if (reached != names.end()) {
            AwardAchievement(reached->second, kFindsAll + 1);
        }
    }
}

void CBaseGame::AwardAchievement(const std::string& name, int dialogNumber) {
    // The order matters: an empty name is never unlocked, and a name enters the awarded set only
    // after UnlockAchievement accepts it. A name already in the set stops here, so its dialog is
    // not shown again.
    if (name.empty() || !UnlockAchievement(name) || !m_awardedAchievements.insert(name).second) {
        return;
    }
    const TAchievement* record = g_achievementList.Find(name);
    char dialogName[64];
    std::snprintf(dialogName, sizeof(dialogName), "find_global_obj_dialog%d", dialogNumber);
    // By now the achievement is unlocked, so a missing record or dialog costs only the display,
    // effect and sound.
    CXDialog* dialog = record != nullptr ? HudDialog(dialogName) : nullptr;
    if (dialog == nullptr) {
        return;
    }
    SetCongratulation(dialog);
    SetChildText(dialog, "rich_text_desc", record->description);
    const hgeVector position{record->x, record->y};
    SetChildSprite(dialog, record->sprite, &position);
    dialog->Show();
    g_controllerHooks.showObjectEffect(dialog, record->effectName, {record->effectX, record->effectY});
    g_soundManager.PlaySoundByName("get_achi", false, SoundVolume(), 1);
}

void CBaseGame::ShowGlobalObjectFound(const TGlobalObject* global, const THidingObjectDesc* part) {
    if (global == nullptr || part == nullptr || g_profileManager.GetCurrentProfile() == nullptr) {
        return;
    }
    CXDialog* dialog = HudDialog("find_global_obj_dialog");
    if (dialog != nullptr) {
        SetCongratulation(dialog);
    }
    const int found = RecordGlobalObjectPart(global->name, part->name);
    // A negative result ends the call before any sound, score or dialog.
    if (found < 0) {
        return;
    }
    // With four parts, the third find shows that part's own text and picture, and the fourth shows
    // those of the whole object and adds its score.
    const bool complete = found >= static_cast<int>(global->parts.size());
    g_soundManager.PlaySoundByName(complete ? "find_global_object_full" : "find_global_object", false, SoundVolume(), 1);
    if (complete) {
        AddPlayerScore(global->scores);
        SaveProfileProgress();
    }
    if (dialog != nullptr) {
        SetChildText(dialog, "rich_text_desc", g_localizationTable.Localize((complete ? global->desc : part->global_desc).c_str()));
        SetChildSprite(dialog, g_worldObjectManager.GetGlobalSprite((complete ? global->sprite : part->sprite_desc).c_str()));
        dialog->Show();
    }
    // Stands outside the dialog branch so that the recorded part is saved even when the dialog
    // does not exist.
    SaveProfileProgress();
}
