#pragma once
// The program's millisecond clock: milliseconds elapsed since the program
// started. It is monotonic (a change of the wall clock does not move it) and
// 64-bit (it does not wrap), so differences of two readings are durations.

#include <QtGlobal>

qint64 MilisegonsTranscorreguts();
