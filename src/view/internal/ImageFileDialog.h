// The question where to save a picture of a chart: a file dialog offering
// PNG, SVG and PDF, the name taken from the topic, and the program's own
// question before a file is replaced.
#pragma once

#include "ChartExport.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;

struct ChosenImageFile {
    QString path;
    ChartFormat format;
};

// Nothing when the user cancelled either question. sjisName names the file.
std::optional<ChosenImageFile> ChooseImageFile(QWidget* parent, const std::string& sjisName);
