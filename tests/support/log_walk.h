// A minimal framing walker of receiver logs for the tests, written apart
// from the converter's reader and the simulator: it splits a log into its
// messages (identifier, length, body), reads little-endian values of a
// body, and rebuilds a log with some of its messages, or some satellites'
// entries, taken out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace logwalk {

struct Msg {
    std::string id;
    unsigned len;      // L: body length with its checksum
    std::string body;  // the L-1 payload bytes (checksum dropped)
    size_t at = 0;     // where the message starts in the log
    size_t size = 0;   // its bytes, identifier to separator
};

inline int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// These identifiers are followed by two bytes after the body, all others by one.
inline bool two_separators(const std::string& id) {
    return id == "JP" || id == "MF" || id == "PM" || id == "TD" || id == ">>";
}

// Walks the whole log; fails unless every message is framed with three
// hexadecimal length digits and the last one ends exactly at the end of file.
inline bool walk(const std::string& log, std::vector<Msg>* out, std::string* err) {
    size_t pos = 0;
    while (pos < log.size()) {
        if (log.size() - pos < 5) {
            *err = "truncated header at " + std::to_string(pos);
            return false;
        }
        Msg m;
        m.id = log.substr(pos, 2);
        int len = 0;
        for (int k = 0; k < 3; ++k) {
            const int d = hex_digit(log[pos + 2 + k]);
            if (d < 0) {
                *err = "bad length digits of " + m.id + " at " + std::to_string(pos);
                return false;
            }
            len = len * 16 + d;
        }
        m.len = static_cast<unsigned>(len);
        if (m.len == 0) {
            *err = "empty body of " + m.id + " at " + std::to_string(pos);
            return false;
        }
        const size_t tail = m.len + (two_separators(m.id) ? 2 : 1);
        if (log.size() - pos - 5 < tail) {
            *err = "message " + m.id + " at " + std::to_string(pos) + " runs past the end of the log";
            return false;
        }
        m.body = log.substr(pos + 5, m.len - 1);
        m.at = pos;
        m.size = 5 + tail;
        out->push_back(std::move(m));
        pos += 5 + tail;
    }
    return true;
}

// The log, byte for byte, less the messages for which drop(epoch, m)
// holds: `epoch` counts the epochs from 0, a message standing in the epoch
// that the latest "~~" before it (or it itself) opened; -1 before the
// first. A log that does not walk gives "".
template <class Drop>
inline std::string without(const std::string& log, Drop drop) {
    std::vector<Msg> msgs;
    std::string err;
    if (!walk(log, &msgs, &err)) return "";
    std::string out;
    int epoch = -1;
    for (const Msg& m : msgs) {
        if (m.id == "~~") ++epoch;
        if (!drop(epoch, m)) out.append(log, m.at, m.size);
    }
    return out;
}

inline int32_t i32_at(const std::string& s, size_t off) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<unsigned char>(s[off + k])) << (8 * k);
    return static_cast<int32_t>(u);
}
inline int16_t i16_at(const std::string& s, size_t off) {
    const uint16_t u = static_cast<uint16_t>(static_cast<unsigned char>(s[off]) |
                                             (static_cast<unsigned char>(s[off + 1]) << 8));
    return static_cast<int16_t>(u);
}
inline uint32_t u32_at(const std::string& s, size_t off) { return static_cast<uint32_t>(i32_at(s, off)); }
inline uint8_t u8_at(const std::string& s, size_t off) { return static_cast<uint8_t>(s[off]); }
inline float f32_at(const std::string& s, size_t off) {
    const uint32_t u = u32_at(s, off);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline double f64_at(const std::string& s, size_t off) {
    uint64_t u = 0;
    for (int k = 0; k < 8; ++k) u |= static_cast<uint64_t>(static_cast<unsigned char>(s[off + k])) << (8 * k);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// An entry of an epoch's satellite list ("SX"): its system code, its
// number byte and, for GLONASS, its orbital slot (a frequency-division
// entry's from the epoch's "NN", a code-division entry's is its number);
// -1 for the others, or without one.
struct Entry {
    uint8_t sys;
    uint8_t num;
    int slot;
};

// The observation messages: one item per entry of the epoch's "SX".
inline bool per_entry(const std::string& id) {
    static const char* const ids[] = {"FC", "F1", "F2", "F3", "F5", "Fl", "rx", "rc", "1r", "2r", "3r",
                                      "5r", "lr", "DX", "DC", "0d", "1d", "2d", "3d", "5d", "ld", "cp",
                                      "1p", "2p", "3p", "5p", "lp", "CE", "1E", "2E", "3E", "5E", "lE"};
    for (const char* x : ids)
        if (id == x) return true;
    return false;
}

// The frame of a message with a new payload (the reader takes the checksum
// byte on trust; this one is the sum of the payload, and the separators as
// the identifier has them).
inline std::string framed(const std::string& id, const std::string& payload) {
    std::string m = id;
    static const char* const hex = "0123456789ABCDEF";
    const unsigned len = static_cast<unsigned>(payload.size() + 1);
    m += hex[(len >> 8) & 0xF];
    m += hex[(len >> 4) & 0xF];
    m += hex[len & 0xF];
    m += payload;
    unsigned sum = 0;
    for (unsigned char c : payload) sum += c;
    m += static_cast<char>(sum & 0xFF);
    m += std::string(two_separators(id) ? 2 : 1, '\n');
    return m;
}

// The log less the satellite-list entries for which drop(epoch, entry)
// holds (epoch counted as by `without`): each such entry leaves "SX", its
// item leaves every observation message of the epoch, and a GLONASS
// frequency-division entry its slot byte of "NN", as if the receiver had
// not tracked that signal in that epoch. A log that does not walk gives "".
template <class Drop>
inline std::string without_entries(const std::string& log, Drop drop) {
    std::vector<Msg> msgs;
    std::string err;
    if (!walk(log, &msgs, &err)) return "";
    std::string out;
    size_t i = 0;
    int epoch = -1;
    while (i < msgs.size()) {
        // One epoch: from its "~~" to the next (or the messages before the first).
        size_t end = i + 1;
        while (end < msgs.size() && msgs[end].id != "~~") ++end;
        if (msgs[i].id == "~~") ++epoch;
        const Msg* sx = nullptr;
        const Msg* nn = nullptr;
        for (size_t k = i; k < end; ++k) {
            if (msgs[k].id == "SX" && sx == nullptr) sx = &msgs[k];
            if (msgs[k].id == "NN" && nn == nullptr) nn = &msgs[k];
        }
        std::vector<bool> keep;
        std::vector<bool> keep_slot;  // per GLONASS frequency-division entry
        if (sx != nullptr) {
            for (size_t e = 0; e + 1 < sx->body.size(); e += 2) {
                Entry x = {u8_at(sx->body, e), u8_at(sx->body, e + 1), -1};
                if (x.sys == 2) {
                    const size_t k = keep_slot.size();
                    if (nn != nullptr && k < nn->body.size()) x.slot = u8_at(nn->body, k);
                }
                if (x.sys == 9) x.slot = static_cast<int8_t>(x.num);
                const bool kept = !drop(epoch, x);
                keep.push_back(kept);
                if (x.sys == 2) keep_slot.push_back(kept);
            }
        }
        for (size_t k = i; k < end; ++k) {
            const Msg& m = msgs[k];
            auto kept_items = [&](const std::vector<bool>& which, size_t width) {
                std::string body;
                for (size_t e = 0; e < which.size() && (e + 1) * width <= m.body.size(); ++e)
                    if (which[e]) body.append(m.body, e * width, width);
                body.append(m.body, std::min(which.size() * width, m.body.size()), std::string::npos);
                return framed(m.id, body);
            };
            const size_t n = keep.size();
            if (m.id == "SX" && &m == sx)
                out += kept_items(keep, 2);
            else if (m.id == "NN" && &m == nn)
                out += kept_items(keep_slot, 1);
            else if (n > 0 && per_entry(m.id) && m.body.size() % n == 0)
                out += kept_items(keep, m.body.size() / n);
            else
                out.append(log, m.at, m.size);
        }
        i = end;
    }
    return out;
}

}  // namespace logwalk
