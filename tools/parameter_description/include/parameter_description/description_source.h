#pragma once

#include "parameter_description/parameter_description.h"

#include <QString>
#include <QStringList>

// Where the tools take the parameter description from.

namespace tandrel {

// parameters.csv in the folder of the user's settings file (~/.config/Tandrel, or
// $XDG_CONFIG_HOME/Tandrel), beside the window's settings.
QString settingsDescriptionPath();

// The description the tools use: the file `givenPath` names (--parameters FILE), else
// settingsDescriptionPath() when that file is there, else none (no description and no fault).
// A file that cannot be read or holds faults gives every fault and no description.
DescriptionRead chosenDescription(const QString& givenPath);

} // namespace tandrel
