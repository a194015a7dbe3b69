// qxfmt -T pdf: the pages as PDF in one step. The run's printer stream is rendered by
// qxprint's PDF back end with qxprint's default settings (its paper, margins, font and
// 24 pins) and the run's code page: the bytes
// `qxfmt doc.txt | qxprint --format pdf -o doc.pdf` gives.
#pragma once

#include <span>

#include "structure_events.h"

// The formats -T names that are made from the printer stream.
std::span<const OtherFormat> pdf_formats();
