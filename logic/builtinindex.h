#pragma once

#include "logic/entrysearch.h"

// The index of the built-in pages as the build computed it, words and stems
// included (logic/entryindexgen.cpp), for EntryIndex(const EntryIndexData &).
extern const EntryIndexData builtInEntryIndex;
