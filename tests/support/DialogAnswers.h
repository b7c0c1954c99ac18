#pragma once

#include <QString>
#include <optional>

class ScriptedPrompter;

// Answers for the next dialog the prompter is asked to run. The password prompt: the typed
// password, or cancelled when none is given.
void AnswerPassword(ScriptedPrompter& prompter, const std::optional<QString>& typed);
// The new-password dialog: the password typed in both entries, then OK.
void AnswerNewPassword(ScriptedPrompter& prompter, const QString& password);
// The new-node dialog: the caption, as a child or a sibling of the current node.
void AnswerNewNode(ScriptedPrompter& prompter, const QString& caption, bool child);
