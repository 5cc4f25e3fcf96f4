// Number texts and file lines.
#include "model/numbers.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/errors.h"

namespace memora {

namespace {

constexpr int ERR_OVERFLOW = 6, ERR_BAD_NUMBER = 13;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

}  // namespace

std::string number_text(double value, int digits) {
    // Nothing stored is ever infinite or not a number; such a value is written as zero.
    if (!std::isfinite(value)) return " 0 ";
    std::string out = value < 0 ? "-" : " ";
    const double a = std::fabs(value);
    if (a == 0) return out + "0 ";
    // Whole numbers that fit the digits (dates, minutes, settings: most of a file) are
    // their plain decimal digits; the general path below gives the same text, slowly.
    if (digits >= 1 && digits <= 16 && a < kPowersOfTen[digits] && a == std::floor(a)) {
        char digitsBuf[24];
        const auto end =
            std::to_chars(digitsBuf, digitsBuf + sizeof digitsBuf, static_cast<long long>(a)).ptr;
        return out.append(digitsBuf, end) + " ";
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
    if (a > 1e308 && std::isinf(std::strtod(buf, nullptr))) {
        // Rounded to nearest, a value next to the largest double would be written as a
        // number no reader can take back; that one rounds toward zero.
        const int mode = std::fegetround();
        std::fesetround(FE_TOWARDZERO);
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
        std::fesetround(mode);
    }
    const std::string s = buf;
    const std::size_t e = s.find('e');
    const int exp = std::atoi(s.c_str() + e + 1);
    std::string d;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') d += s[i];
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const int len = static_cast<int>(d.size());
    // The digits plain notation would need: with exponent 4, "36527" needs 5; with
    // exponent -3, ".00625" needs 5 (two zeros and three digits).
    const int plain = exp >= 0 ? std::max(len, exp + 1) : -exp - 1 + len;
    if (plain > digits) {
        out += d[0];
        if (len > 1) out += "." + d.substr(1);
        out += exp < 0 ? "E-" : "E+";
        out += std::to_string(std::abs(exp));
    } else if (exp < 0) {
        out += "." + std::string(-exp - 1, '0') + d;
    } else if (len <= exp + 1) {
        out += d + std::string(exp + 1 - len, '0');
    } else {
        out += d.substr(0, exp + 1) + "." + d.substr(exp + 1);
    }
    return out + " ";
}

std::optional<double> parse_number(std::string_view line) {
    std::size_t i = 0, n = line.size();
    while (i < n && is_blank(line[i])) ++i;
    while (n > i && is_blank(line[n - 1])) --n;
    const std::string_view t = line.substr(i, n - i);
    // Whole numbers of up to 15 digits (most lines of a file) are exact in a double and
    // read directly; every other form takes the general path below.
    std::string_view body = t;
    const bool negative = !body.empty() && body[0] == '-';
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
    if (!body.empty() && body.size() <= 15 &&
        body.find_first_not_of("0123456789") == std::string_view::npos) {
        unsigned long long whole = 0;
        std::from_chars(body.data(), body.data() + body.size(), whole);
        const double v = static_cast<double>(whole);
        return negative ? -v : v;
    }
    // A decimal number only: sign, digits with at most one point, an optional exponent.
    std::size_t k = 0;
    if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
    std::size_t digitsSeen = 0;
    bool point = false;
    for (; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9') {
            ++digitsSeen;
        } else if (t[k] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digitsSeen == 0) return std::nullopt;
    std::string text(t.substr(0, k));
    if (k < t.size()) {
        if (t[k] != 'E' && t[k] != 'e' && t[k] != 'D' && t[k] != 'd') return std::nullopt;
        std::size_t m = k + 1;
        if (m < t.size() && (t[m] == '+' || t[m] == '-')) ++m;
        if (m == t.size() || t.find_first_not_of("0123456789", m) != std::string::npos)
            return std::nullopt;
        text += 'e';
        text += t.substr(k + 1);
    }
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

int integer_line(std::string_view line) {
    const auto parsed = parse_number(line);
    if (!parsed) runtime_error(ERR_BAD_NUMBER);
    const double v = std::nearbyint(*parsed);  // the default rounding: half to even
    if (v < -32768 || v > 32767) runtime_error(ERR_OVERFLOW);
    return static_cast<int>(v);
}

std::vector<std::string_view> file_line_views(std::string_view bytes) {
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\x1a') --end;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < end) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos || lf >= end) lf = end;
        std::size_t stop = lf;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        lines.push_back(bytes.substr(start, stop - start));
        start = lf + 1;
    }
    return lines;
}

std::vector<std::string> file_lines(const std::string& bytes) {
    const std::vector<std::string_view> views = file_line_views(bytes);
    return {views.begin(), views.end()};
}

}  // namespace memora
