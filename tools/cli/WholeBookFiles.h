// The commands over the whole stud book read record 0 of every file they
// look at: a record file without a whole record is refused before they start.
#pragma once

#include "HorseRef.h"

#include <initializer_list>

class CHorseDatabase;

// Throws CUsageError naming the first of files that holds no whole record, and why.
void RequireWholeRecords(const CHorseDatabase& database, std::initializer_list<Category> files = {
                                                              Category::stallion, Category::broodmare, Category::active});
