#pragma once

#include <QByteArray>
#include <QString>

// Barcode text for the two barcode fonts: printed in "Code 128" or "Code EAN13", the
// characters draw the symbol. Code 128 symbol values v (0-106) are characters v + 32 below 95,
// else v + 100.
char byteToChar(unsigned char value);
unsigned char CharToByte(char character);

// Code 128, code set C, of a digit string, with start, checksum and stop characters (8-bit).
// An odd last digit is written after a switch to code set B.
QByteArray uu_BarToCode128c(const QByteArray& data);

// EAN-13 of exactly 13 digits (the check digit included, not verified). Anything else is
// refused with std::invalid_argument: it would print a symbol no scanner can read.
QString uu_BarToCodeEAN13(const QString& data);

// Whether a 13-digit text carries a valid EAN-13 check digit.
bool validEan13(const QString& digits);
