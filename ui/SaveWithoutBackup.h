#pragma once

// The windows' one "save without a backup?" retry.

#include "league/SaveOptions.h"
#include "league/SaveResult.h"
#include "league/Tleague.h"

#include <functional>

class QWidget;

namespace trivane::ui {

// Runs `save` with `options`. A folder that takes no copy need not stop a
// save of a writable file, but only the user can choose to go on without
// one: when the save failed for that alone (nothing written), asks through
// prompts() "No backup can be made of FILE (why). Save without a backup?"
// and on Yes runs `save` once more without a backup. Only that save goes
// without: the next one tries a backup again. False when the answer was No
// (nothing was saved); true once a save ran to its end, whatever its result,
// which `save` keeps for its caller.
bool saveOfferingNoBackup(QWidget* parent, const Tleague& league, SaveOptions options,
                          const std::function<SaveResult(const SaveOptions&)>& save);

} // namespace trivane::ui
