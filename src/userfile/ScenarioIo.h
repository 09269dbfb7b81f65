#pragma once

#include "userfile/EditionProfile.h"
#include "userfile/ScenarioModel.h"
#include "userfile/WriteTargets.h"

#include <QByteArrayView>

namespace vz4 {

class FieldWriter;

// Reads the play fields and every valid table of the profile into model.
// False when a read strayed outside the bytes (the model is then not to be used).
bool ReadScenario(QByteArrayView bytes, const EditionProfile &profile, ScenarioModel &model);

// Runs the store step of each checked target in the order model to file
// (4, 6, 7, 5, 1, 8, 3, 2, 0) into the writer's bytes. Targets whose table has
// no valid base are skipped and returned.
WriteTargets RunStoreSteps(FieldWriter &writer, const EditionProfile &profile,
                           const ScenarioModel &model, WriteTargets targets);

} // namespace vz4
