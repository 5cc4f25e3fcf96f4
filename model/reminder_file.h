// A reminder file's bytes: nine lines a record, every line ended by CR LF, the date
// stored as date + 1; and the table operations every save goes through (the stable sort
// on date and time, the squeezing out of empty slots). Loading and saving a whole file
// through platform's files, for programs that have no screen.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/reminder.h"
#include "platform/files.h"

namespace memora {

// The reminder file's bytes for slots 1..count.
std::string format_reminder_file(const ReminderTable& table, int count);
// Parses a whole reminder file into `table`; returns the record count, or throws
// RuntimeError (62 a file ending inside a record, 13 a bad number line, 6 a number out of
// range, 7 over 600 records). Empty lines after the last record are ignored.
int parse_reminder_file(const std::string& bytes, ReminderTable& table);

// Slots of the day's reminders with a time and a warning, whatever their status.
std::vector<int> alarm_list(const ReminderTable& table, int count, double today);

// Sorts slots 1..count on date + time (a stable sort: equal keys keep their order), then
// squeezes the empty slots out, never below one slot, so a file whose last reminder was
// erased keeps one blank record. Returns the new count.
int sort_and_compact(ReminderTable& table, int count);

// A reminder file held in memory, for the programs without a screen.
struct ReminderBook {
    std::unique_ptr<ReminderTable> table = std::make_unique<ReminderTable>();
    int count = 0;
};

// Reads and parses the file; RuntimeError as parse_reminder_file, 53 when it is missing.
ReminderBook load_reminder_book(platform::Files& files, const std::string& name);
// Sorts and compacts the book as every save does, then replaces the file atomically.
void save_reminder_book(platform::Files& files, const std::string& name, ReminderBook& book);

}  // namespace memora
