#pragma once
// An icon drawn from an SVG file, read at its first use and then kept: a tool bar's icons
// cost nothing until the bar is laid out or painted, and each file is read once, whatever
// sizes and modes are asked of it. Pixmaps come out as those of QIcon(path) for the same file
// (the picture scaled into the size asked for, the mode's look given by the style). User-
// interface thread only.
#include <QIcon>
#include <QString>

// The icon of the SVG file at path (a resource path such as ":/icons/open.svg").
QIcon SvgFileIcon(const QString& path);
