// The number texts and text lines of memora's files: the run-time's number form, its
// reading back, and the lines of a file whatever its line ends.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace memora {

// The number text of the files: sign blank or "-", the shortest digits at this many
// significant digits, no zero before the point, an exponent when needed, one trailing blank.
std::string number_text(double value, int digits);
// Reads a number line as the files hold it (blanks around it allowed); nothing if bad.
std::optional<double> parse_number(std::string_view line);
// A number line rounded to the nearest integer (an exact half to the even neighbour) as a
// 16-bit integer; RuntimeError 13 for a bad number line, 6 for one out of range.
int integer_line(std::string_view line);

// The lines of a text file: LF or CR LF ends a line, the last line may lack one, and a
// DOS end-of-file mark (^Z) at the very end is dropped. Trailing empty lines are kept.
std::vector<std::string> file_lines(const std::string& bytes);
// The same lines as views into `bytes`, for readers that copy only what they keep.
std::vector<std::string_view> file_line_views(std::string_view bytes);

}  // namespace memora
