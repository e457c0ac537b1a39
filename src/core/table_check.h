#pragma once
#include <string>

// The start-up check of the eight shipped tables: every row and field the game
// needs is there, of the right type and in range. Returns an empty string when
// all is well, else one message naming the file, the row and the field.
std::string CheckGameTables();

// The same check for one table's text (the file name is only for the message).
std::string CheckTableText(const std::string& tableName, const std::string& text);
