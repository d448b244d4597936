// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// The images of an icon file (.ico) made of uncompressed palette bitmaps of
// 1, 4 or 8 bits a pixel with their transparency mask, as the program's own
// pictures are: 32-bit images in the order the file lists them, the masked
// pixels transparent. Empty for anything else (a cursor, a PNG or a
// true-colour image inside, a file cut short).
//
// Qt's icon reader gives the same pixels, but it applies the mask through a
// colour-managed grey conversion, which brings the maths library's power
// function and its tables into memory at start for two small pictures.
std::vector<QImage> iconImages(const QByteArray& file);
