// zylmakecnv: the state-table compiler. Checks the state rows, decides for
// every mapping whether the base tables or the extension data hold it, and
// compiles the rows into the int32 to-Unicode state table with its
// unicodeCodeUnits array and to-Unicode fallbacks.
//
// Entries of start states (state 0 and every state a final entry leads to)
// store the code point directly (valid / fallback direct 16 / 20). Entries of
// states inside a character are shared by every path through them, so they
// index unicodeCodeUnits with the running offset: each such state lays out
// its final entries first (1 unit for valid 16, 2 for valid 16 pair), then
// the subtrees of its transitions, so that the array is dense; unused
// transitions of states entered with a known offset share one unassigned run.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "table_model.h"

namespace makecnv {

namespace {

// These codes go into bits 20 to 23 of a final entry, and the last pass of compileToUnicode reads
// them back from there, so renumbering them changes the compiled table. The source rows only say
// kValid; which of the first six codes replaces it depends on the state and on the mappings that
// end in the entry.
enum StoredAction {
    kActDirect16 = 0,
    kActDirect20 = 1,
    kActFallback16 = 2,
    kActFallback20 = 3,
    kActValid16 = 4,
    kActPair = 5,
    kActUnassigned = 6,
    kActIllegal = 7,
    kActShift = 8,
};

// Bit 31 marks the entry as final, bits 24 to 30 hold the next state, bits 20 to 23 the action and
// the low 20 bits the value. For example, next state 1, kActValid16 and value 5 give 0x81400005. A
// next state above 127 would run into bit 31, and higher value bits are cut off silently.
uint32_t finalEntry(int next, int action, uint32_t value) {
    return 0x80000000u | ((uint32_t)next << 24) | ((uint32_t)action << 20) | (value & 0xFFFFF);
}

// Start states: state 0 and the next states of final entries.
std::vector<bool> startStates(const Table &t) {
    std::vector<bool> roots(t.states.size(), false);
    // Needs at least one state row, and next states that are in range; checkStates calls this
    // after its own range check for that reason.
    roots[0] = true;
    for (const auto &row : t.states) {
        for (const auto &e : row) {
            if (e.final) roots[e.next] = true;
        }
    }
    return roots;
}

// A roundtrip passes this test and fromUnicodeSide, a kSubChar1 mapping passes only the latter,
// and a dropped mapping passes neither.
bool toUnicodeSide(const Mapping &m) {
    return !m.dropped && (m.mark == kRoundtrip || m.mark == kToUFallback);
}

bool fromUnicodeSide(const Mapping &m) {
    return !m.dropped && (m.mark == kRoundtrip || m.mark == kFromUFallback || m.mark == kSubChar1);
}

// Two mappings for the same bytes to Unicode, or for the same code points from
// Unicode: reports the first repeat in source order. Keys are packed into 64
// bits where they fit (every single-character mapping), sorted, and compared.
template <class Key>
void reportRepeat(std::vector<std::pair<Key, const Mapping *>> &keys, const char *what,
                  const Mapping **first, const Mapping **repeat) {
    // The line number breaks ties, so equal keys end up next to each other in source order and
    // comparing neighbours is enough.
    std::sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second->line < b.second->line;
    });
    for (size_t k = 1; k < keys.size(); ++k) {
        if (keys[k].first == keys[k - 1].first &&
            (*repeat == nullptr || keys[k].second->line < (*repeat)->line)) {
            *first = keys[k - 1].second;
            *repeat = keys[k].second;
        }
    }
    (void)what;
}

// Throws for the earliest offending line of the table, whichever kind of repeat it is. The lists
// hold pointers into t.mappings, so that vector must not change while this runs. The dropped flag
// is not looked at: assignPlacement calls this before it sets the flag.
void checkDuplicates(const Table &t) {
    std::vector<std::pair<uint64_t, const Mapping *>> shortBytes, singleCps;
    std::vector<std::pair<std::vector<uint8_t>, const Mapping *>> longBytes;
    std::vector<std::pair<std::vector<uint32_t>, const Mapping *>> multiCps;
    for (const Mapping &m : t.mappings) {
        if (m.mark == kRoundtrip || m.mark == kToUFallback) {
            if (m.bytes.size() <= 7) {
                // The length in the top byte keeps sequences apart that pack to the same number:
                // 00 and 00 00 both pack to 0, but get the keys 1 << 56 and 2 << 56. Seven bytes
                // fill the remaining 56 bits, hence the limit.
                shortBytes.push_back({(uint64_t)m.bytes.size() << 56 | packBytes64(m.bytes), &m});
            } else {
                longBytes.push_back({m.bytes, &m});
            }
        }
        // Includes kSubChar1, so a '~' mapping clashes with another from-Unicode mapping of the
        // same code point.
        if (m.mark != kToUFallback) {
            if (m.cps.size() == 1) {
                singleCps.push_back({m.cps[0], &m});
            } else {
                multiCps.push_back({m.cps, &m});
            }
        }
    }
    const Mapping *first = nullptr, *repeat = nullptr;
    const char *what = nullptr;
    auto check = [&](auto &keys, const char *kind) {
        const Mapping *f = nullptr, *r = nullptr;
        reportRepeat(keys, kind, &f, &r);
        // The strict comparison lets the earlier list win when one line repeats both its bytes and
        // its code point: the message then speaks of the bytes.
        if (r != nullptr && (repeat == nullptr || r->line < repeat->line)) {
            first = f;
            repeat = r;
            what = kind;
        }
    };
    check(shortBytes, "bytes");
    check(longBytes, "bytes");
    check(singleCps, "code point");
    check(multiCps, "code point");
    if (repeat != nullptr) {
        bool both = first->mark == kRoundtrip && repeat->mark == kRoundtrip;
        throw BuildError(repeat->line, std::string(both ? "two roundtrips" : "two mappings") +
                                           " for the same " + what + " (first on line " +
                                           std::to_string(first->line) + ")");
    }
}

}  // namespace

int startStateFor(const Table &t, size_t length) {
    if (t.outputType == kOutSiso && length >= 2 && !t.states.empty()) {
        // Byte 0E is the shift-out entry, and its next state is the double-byte state. The answer
        // depends on outputType, so checkStates must have run on the table first.
        const SourceEntry &so = t.states[0][0x0E];
        if (so.final && so.action == kShift) return so.next;
    }
    return 0;
}

std::string walkBytes(const Table &t, int start, const std::vector<uint8_t> &bytes, int *chars,
                      Action *lastAction) {
    // The state carries over from one character to the next through the final entry, so a later
    // character starts wherever the previous one led. An empty sequence returns "" with no
    // characters and leaves *lastAction untouched, so callers have to initialise it.
    int state = start;
    bool inChar = false;
    *chars = 0;
    for (uint8_t b : bytes) {
        const SourceEntry &e = t.states[state][b];
        state = e.next;
        if (!e.final) {
            inChar = true;
            continue;
        }
        inChar = false;
        // A kUnassigned entry is not an error here: it counts as a character, and assignPlacement
        // uses the reported action to send the mapping to the extension data.
        if (e.action == kIllegal) return "byte sequence is illegal in the state table";
        if (e.action == kShift) return "byte sequence contains a shift byte";
        ++*chars;
        *lastAction = e.action;
    }
    if (inChar) return "byte sequence is not a whole character";
    return "";
}

namespace {

// ---- Checking the rows: one phase each ----

// Every entry leads to a state that exists; true when some entry shifts.
bool checkNextStates(const Table &t) {
    size_t n = t.states.size();
    bool hasShift = false;
    for (size_t s = 0; s < n; ++s) {
        for (const auto &e : t.states[s]) {
            if (e.next < 0 || (size_t)e.next >= n) {
                throw BuildError(t.stateLines[s], "state entry points at state " +
                                                      std::to_string(e.next) +
                                                      ", which does not exist");
            }
            if (e.final && e.action == kShift) hasShift = true;
        }
    }
    return hasShift;
}

// Every state is reachable from state 0 over some entry.
void checkReachable(const Table &t) {
    size_t n = t.states.size();
    std::vector<bool> reached(n, false);
    std::vector<size_t> todo{0};
    reached[0] = true;
    while (!todo.empty()) {
        size_t s = todo.back();
        todo.pop_back();
        for (const auto &e : t.states[s]) {
            if (!reached[e.next]) {
                reached[e.next] = true;
                todo.push_back(e.next);
            }
        }
    }
    for (size_t s = 0; s < n; ++s) {
        if (!reached[s]) {
            throw BuildError(t.stateLines[s],
                             "state " + std::to_string(s) + " is reachable from nowhere");
        }
    }
}

// Transitions do not loop, and none leads into a state that starts characters.
void checkTransitions(const Table &t) {
    size_t n = t.states.size();
    std::vector<bool> roots = startStates(t);
    std::vector<int> color(n, 0);  // 0 unseen, 1 on the path, 2 done
    std::vector<std::pair<size_t, int>> stack;
    for (size_t s0 = 0; s0 < n; ++s0) {
        if (color[s0] != 0) continue;
        stack.push_back({s0, 0});
        color[s0] = 1;
        while (!stack.empty()) {
            auto &top = stack.back();
            if (top.second == 256) {
                color[top.first] = 2;
                stack.pop_back();
                continue;
            }
            const SourceEntry &e = t.states[top.first][top.second++];
            if (e.final) continue;
            if (roots[e.next]) {
                throw BuildError(t.stateLines[top.first], "transition into state " +
                                                              std::to_string(e.next) +
                                                              ", which also starts characters");
            }
            if (color[e.next] == 1) {
                throw BuildError(t.stateLines[top.first],
                                 "transitions loop through state " + std::to_string(e.next));
            }
            if (color[e.next] == 0) {
                color[e.next] = 1;
                stack.push_back({(size_t)e.next, 0});
            }
        }
    }
}

// The stored output type from the layout line, the byte counts and the shifts.
OutputType chooseOutputType(const Table &t, bool hasShift) {
    int layoutLine = t.stateLines.empty() ? 0 : t.stateLines[0];
    switch (t.layout) {
    case kLayoutSbcs: return kOutSbcs;
    case kLayoutEuc: return t.maxBytes == 3 ? kOutEuc3 : kOutEuc4;
    case kLayoutSiso: return kOutSiso;
    default:
        if (t.layout == kLayoutDefault && t.maxBytes == 1) {
            return kOutSbcs;
        } else if (t.layout == kLayoutDefault && hasShift) {
            if (t.maxBytes != 2) throw BuildError(layoutLine, "an SI/SO table needs bytes MAX 2");
            return kOutSiso;
        }
        return t.maxBytes == 1 ? kOut2 : (OutputType)(t.maxBytes - 1);
    }
}

// A single-byte table has one state; an SI/SO table shifts with 0e and 0f.
void checkOutputType(const Table &t) {
    if (t.outputType == kOutSbcs && t.states.size() != 1) {
        throw BuildError(t.stateLines[1], "a single-byte table has one state");
    }
    if (t.outputType == kOutSiso) {
        const SourceEntry &so = t.states[0][0x0E];
        const SourceEntry &si = t.states[0][0x0F];
        if (!(so.final && so.action == kShift && so.next != 0) ||
            !(si.final && si.action == kShift && si.next == 0)) {
            throw BuildError(t.stateLines[0],
                             "an SI/SO table needs 0e->N/shift and 0f/shift in state 0");
        }
    }
}

}  // namespace

void checkStates(Table *t) {
    if (t->layout == kLayoutExt) {
        t->outputType = kOutExtOnly;
        return;
    }
    bool hasShift = checkNextStates(*t);
    checkReachable(*t);
    checkTransitions(*t);
    t->outputType = chooseOutputType(*t, hasShift);
    checkOutputType(*t);
    // The fast UTF-8 index: single-byte, double-byte and (in full form)
    // four-byte tables, whose text is mostly in the BMP.
    t->fastIndex = t->outputType == kOutSbcs || t->outputType == kOut2 ||
                   (t->outputType == kOut4 && !t->small);
}

bool storedFromUValue(const Table &t, const Mapping &m, uint32_t *value) {
    const std::vector<uint8_t> &b = m.bytes;
    size_t n = b.size();
    bool rt = m.mark == kRoundtrip;
    uint32_t v = 0;
    switch (t.outputType) {
    case kOutSbcs:
        if (n != 1) return false;
        *value = (rt ? 0xF00u : 0x800u) | b[0];
        return true;
    case kOut2:
    case kOutSiso:
    case kOut3:
    case kOut4: {
        size_t maxLen = t.outputType == kOut3 ? 3 : t.outputType == kOut4 ? 4 : 2;
        if (n > maxLen || (n > 1 && b[0] == 0)) return false;
        v = packBytes(b);
        break;
    }
    case kOutEuc3:
        if (n == 1) {
            v = b[0];
        } else if (n == 2 && (b[0] & 0x80) && (b[1] & 0x80)) {
            v = packBytes(b);
        } else if (n == 3 && b[0] == 0x8E && (b[1] & 0x80) && (b[1] & 0x7F) != 0) {
            v = (uint32_t)(b[1] & 0x7F) << 8 | b[2];
        } else if (n == 3 && b[0] == 0x8F && (b[1] & 0x80) && (b[2] & 0x80)) {
            v = (uint32_t)b[1] << 8 | (b[2] & 0x7F);
        } else {
            return false;
        }
        break;
    case kOutEuc4:
        if (n == 1) {
            v = b[0];
        } else if (n == 2 && b[0] != 0) {
            v = packBytes(b);
        } else if (n == 3 && (b[0] & 0x80) && (b[1] & 0x80)) {
            v = packBytes(b);
        } else if (n == 4 && b[0] == 0x8F && (b[1] & 0x80) && (b[2] & 0x80)) {
            v = (uint32_t)b[1] << 16 | (uint32_t)(b[2] & 0x7F) << 8 | b[3];
        } else if (n == 4 && b[0] == 0x8E && (b[1] & 0x80) && (b[1] & 0x7F) != 0) {
            v = (uint32_t)(b[1] & 0x7F) << 16 | (uint32_t)b[2] << 8 | b[3];
        } else {
            return false;
        }
        break;
    default: return false;
    }
    // A zero result can only be a roundtrip; the fast UTF-8 index cannot tell
    // fallbacks from roundtrips nor zero from unassigned; the small form keeps
    // only roundtrips.
    if (v == 0 && !rt) return false;
    if (t.fastIndex && m.cps[0] <= 0xD7FF && (!rt || (v == 0 && !t.zeroByAscii))) return false;
    if (t.small && !rt) return false;
    *value = v;
    return true;
}

namespace {

// U+0000..U+0003 are roundtrips to the bytes 00..03 in state 0, so that the
// converter copies U+0000 as ASCII and never asks the fast index for it.
bool zeroByAscii(const Table &t) {
    if (t.layout == kLayoutExt || t.outputType == kOutSiso) return false;
    int identity = 0;
    for (const Mapping &m : t.mappings) {
        if (m.mark == kRoundtrip && m.cps.size() == 1 && m.cps[0] < 4 && m.bytes.size() == 1 &&
            m.bytes[0] == m.cps[0]) {
            const SourceEntry &e = t.states[0][m.bytes[0]];
            if (e.final && e.next == 0 && e.action == kValid) identity |= 1 << m.cps[0];
        }
    }
    return identity == 0xF;
}

// Whether one mapping goes to the extension data: extension-only tables,
// multi-character mappings, '~' marks, bytes that the state table reads as
// several characters or as an unassigned one, and results the output type
// cannot store. `st` is the table whose rows read the bytes.
bool needsExtension(const Table &t, const Table &st, bool haveStates, bool overBase,
                    const Mapping &m) {
    bool ext = t.layout == kLayoutExt || m.cps.size() > 1 || m.mark == kSubChar1;
    if (haveStates && m.mark != kSubChar1) {
        int chars = 0;
        Action last = kValid;
        // A double-byte-only table over an SI/SO base reads everything in the
        // base's double-byte state.
        size_t length = overBase && t.minBytes >= 2 ? 2 : m.bytes.size();
        std::string why = walkBytes(st, startStateFor(st, length), m.bytes, &chars, &last);
        if (!why.empty()) throw BuildError(m.line, why);
        if (chars > 1 || last == kUnassigned) ext = true;
    }
    if (!ext) {
        if ((int)m.bytes.size() > t.maxBytes) {
            throw BuildError(m.line,
                             "byte sequence longer than " + std::to_string(t.maxBytes) + " bytes");
        }
        if ((int)m.bytes.size() < t.minBytes) {
            throw BuildError(m.line,
                             "byte sequence shorter than " + std::to_string(t.minBytes) + " bytes");
        }
        uint32_t v;
        if (fromUnicodeSide(m) && !storedFromUValue(t, m, &v)) ext = true;
    }
    return ext;
}

// The extension data is only asked for what the base tables leave
// unassigned: the base mapping of the first character of a longer extension
// match moves to the extension data with it.
void moveFirstCharactersToExtension(Table *t) {
    std::set<std::vector<uint8_t>> firstBytes;
    std::set<uint32_t> firstCps;
    for (const Mapping &m : t->mappings) {
        if (m.dropped) continue;
        if (m.extToU && toUnicodeSide(m)) {
            // The bytes of the first character.
            int state = startStateFor(*t, m.bytes.size());
            for (size_t k = 0; k < m.bytes.size(); ++k) {
                const SourceEntry &e = t->states[state][m.bytes[k]];
                state = e.next;
                if (e.final) {
                    if (k + 1 < m.bytes.size()) {
                        firstBytes.insert(
                            std::vector<uint8_t>(m.bytes.begin(), m.bytes.begin() + k + 1));
                    }
                    break;
                }
            }
        }
        if (m.extFromU && fromUnicodeSide(m) && m.cps.size() > 1) firstCps.insert(m.cps[0]);
    }
    for (Mapping &m : t->mappings) {
        if (m.dropped || m.extToU) continue;
        if ((toUnicodeSide(m) && firstBytes.count(m.bytes)) ||
            (fromUnicodeSide(m) && firstCps.count(m.cps[0]))) {
            m.extToU = m.extFromU = true;
        }
    }
}

}  // namespace

void assignPlacement(Table *t, const Table *base) {
    const Table &st = base != nullptr ? *base : *t;  // the state table to check against
    bool haveStates = t->layout != kLayoutExt || base != nullptr;
    std::set<std::tuple<std::vector<uint32_t>, std::vector<uint8_t>, int>> baseMappings;
    if (base != nullptr) {
        // Only what the base tables hold: an extension-only table replaces the
        // base's extension data with its own.
        for (const Mapping &m : base->mappings) {
            if (!m.dropped && !m.extToU && !m.extFromU) {
                baseMappings.insert({m.cps, m.bytes, m.mark});
            }
        }
    }
    t->zeroByAscii = zeroByAscii(*t);
    checkDuplicates(*t);
    for (Mapping &m : t->mappings) {
        if (m.mark == kSubChar1) {
            if (t->subChar1 < 0) throw BuildError(m.line, "'~' mapping without subchar1");
            if (m.bytes.size() != 1 || m.bytes[0] != t->subChar1) {
                throw BuildError(m.line, "'~' mapping bytes are not the subchar1 byte");
            }
        }
        if (base != nullptr && baseMappings.count({m.cps, m.bytes, m.mark})) {
            m.dropped = true;
            continue;
        }
        m.extToU = m.extFromU = needsExtension(*t, st, haveStates, base != nullptr, m);
    }
    if (t->layout != kLayoutExt) moveFirstCharactersToExtension(t);
}

namespace {

// Compiles the rows and the mappings the base tables hold into the state
// table, unicodeCodeUnits and the fallbacks, one phase a function: which
// final entries the mappings reach, which states are entered with one known
// running offset, the layout of unicodeCodeUnits, the entries, the mappings.
class ToUnicodeCompiler {
public:
    ToUnicodeCompiler(const Table &t, ToUnicode *out)
        : t_(t), out_(out), n_(t.states.size()), roots_(startStates(t)) {}

    void run() {
        markMappings();
        findFixedStates();
        layOut();
        writeEntries();
        writeMappings();
    }

private:
    struct Placed {
        const Mapping *m;
        int start;
    };

    // Which final entries of states inside a character the mappings reach
    // (1: one unit, 2: a pair), and which transitions they pass through.
    void markMappings() {
        hit_.assign(n_, std::vector<uint8_t>(256, 0));
        used_.assign(n_, std::vector<uint8_t>(256, 0));
        for (const Mapping &m : t_.mappings) {
            if (m.extToU || !toUnicodeSide(m)) continue;
            int start = startStateFor(t_, m.bytes.size());
            placed_.push_back({&m, start});
            int state = start;
            for (uint8_t b : m.bytes) {
                const SourceEntry &e = t_.states[state][b];
                if (!e.final) used_[state][b] = 1;
                if (e.final) {
                    if (!roots_[state]) {
                        uint32_t c = m.cps[0];
                        bool pair = m.mark == kRoundtrip && c >= 0xFFFE;
                        hit_[state][b] = std::max<uint8_t>(hit_[state][b], pair ? 2 : 1);
                    }
                    break;
                }
                state = e.next;
            }
        }
    }

    // States entered with one known running offset: start states, and states
    // that a single transition entry of such a state leads to. Their unused
    // transitions all lead into one shared run of unassigned units (the zone)
    // instead of subtrees of their own.
    void findFixedStates() {
        incoming_.assign(n_, 0);
        source_.assign(n_, {-1, -1});
        for (size_t s = 0; s < n_; ++s) {
            for (int b = 0; b < 256; ++b) {
                const SourceEntry &e = t_.states[s][b];
                if (!e.final) {
                    ++incoming_[e.next];
                    source_[e.next] = {(int)s, b};
                }
            }
        }
        fixedMemo_.assign(n_, -1);
    }
    bool isFixed(int s) {
        if (fixedMemo_[s] < 0) {
            fixedMemo_[s] = roots_[s] || (incoming_[s] == 1 && isFixed(source_[s].first));
        }
        return fixedMemo_[s] != 0;
    }

    // The units of each state's subtree: its reached final entries first,
    // then the subtrees of its transitions (bottom-up; transitions are
    // acyclic); start states one after another, then the zone.
    void layOut() {
        zone_.assign(n_, std::vector<uint8_t>(256, 0));
        units_.assign(n_, -1);
        local_.assign(n_, std::vector<uint32_t>(256, 0));
        rootBase_.assign(n_, 0);
        int64_t total = 0;
        for (size_t s = 0; s < n_; ++s) {
            if (!roots_[s]) continue;
            rootBase_[s] = total;
            total += subtree((int)s);
        }
        for (size_t s = 0; s < n_; ++s)
            subtree((int)s);  // states only reached from unreached paths
        zoneStart_ = total;
        total += zoneSize_;
        if (total > 0xFFFFFF) throw BuildError(t_.stateLines[0], "state table too large");
        total_ = total;
        enter_.assign(n_, 0);
        for (size_t s = 0; s < n_; ++s) {
            if (isFixed((int)s)) enter_[s] = enterOf((int)s);
        }
    }
    int64_t subtree(int s) {
        if (units_[s] >= 0) return units_[s];
        int64_t pos = 0;
        for (int b = 0; b < 256; ++b) {
            const SourceEntry &e = t_.states[s][b];
            if (e.final && e.action == kValid && !roots_[s] && hit_[s][b] != 0) {
                local_[s][b] = (uint32_t)pos;
                pos += hit_[s][b];
            }
        }
        if (pos > 0xFFFFF) throw BuildError(t_.stateLines[s], "too many characters in a state");
        for (int b = 0; b < 256; ++b) {
            const SourceEntry &e = t_.states[s][b];
            if (e.final) continue;
            if (isFixed(s) && !used_[s][b]) {
                zone_[s][b] = 1;
                zoneSize_ = std::max(zoneSize_, subtree(e.next));
            } else {
                local_[s][b] = (uint32_t)pos;
                pos += subtree(e.next);
            }
        }
        if (pos > 0xFFFFFF) throw BuildError(t_.stateLines[s], "state table too large");
        units_[s] = pos;
        return pos;
    }
    // The running offset on entering a fixed state.
    int64_t enterOf(int s) {
        if (roots_[s]) return 0;
        auto [from, b] = source_[s];
        if (zone_[from][b]) return zoneStart_;
        return enterOf(from) + (roots_[from] ? rootBase_[from] : 0) + local_[from][b];
    }

    // The entries, without mappings yet.
    void writeEntries() {
        out_->codeUnits.assign((size_t)total_, 0xFFFE);
        out_->countStates = (int)n_;
        out_->stateTable.assign(n_ * 256, 0);
        for (size_t s = 0; s < n_; ++s) {
            for (int b = 0; b < 256; ++b) {
                const SourceEntry &e = t_.states[s][b];
                uint32_t &entry = out_->stateTable[s * 256 + b];
                uint32_t base = roots_[s] ? (uint32_t)rootBase_[s] : 0;
                if (!e.final && zone_[s][b]) {
                    entry = ((uint32_t)e.next << 24) | (uint32_t)(zoneStart_ - enter_[s]);
                } else if (!e.final) {
                    entry = ((uint32_t)e.next << 24) | (base + local_[s][b]);
                } else if (e.action == kIllegal) {
                    entry = finalEntry(e.next, kActIllegal, 0xFFFF);
                } else if (e.action == kShift) {
                    entry = finalEntry(e.next, kActShift, 0);
                } else if (e.action == kUnassigned || roots_[s] || hit_[s][b] == 0) {
                    entry = finalEntry(e.next, kActUnassigned, 0xFFFE);
                } else {
                    entry =
                        finalEntry(e.next, hit_[s][b] == 2 ? kActPair : kActValid16, local_[s][b]);
                }
            }
        }
    }

    // Each mapping: directly in the entry of a start state, else in its unit(s).
    void writeMappings() {
        for (const Placed &p : placed_) {
            const Mapping &m = *p.m;
            uint32_t c = m.cps[0];
            bool rt = m.mark == kRoundtrip;
            int state = p.start;
            uint32_t offset = 0;
            for (uint8_t b : m.bytes) {
                const SourceEntry &e = t_.states[state][b];
                uint32_t &entry = out_->stateTable[state * 256 + b];
                if (!e.final) {
                    offset += entry & 0xFFFFFF;
                    state = e.next;
                    continue;
                }
                if (roots_[state]) {
                    int action = c <= 0xFFFF ? (rt ? kActDirect16 : kActFallback16)
                                             : (rt ? kActDirect20 : kActFallback20);
                    entry = finalEntry(e.next, action, c <= 0xFFFF ? c : c - 0x10000);
                    break;
                }
                writeUnits(offset + (entry & 0xFFFFF), (entry >> 20) & 0xF, c, rt);
                break;
            }
        }
        std::sort(out_->fallbacks.begin(), out_->fallbacks.end());
    }
    void writeUnits(uint32_t i, int action, uint32_t c, bool rt) {
        std::vector<uint16_t> &units = out_->codeUnits;
        if (action == kActValid16) {
            if (rt) {
                units[i] = (uint16_t)c;
            } else {
                out_->fallbacks.push_back({i, c});
            }
        } else if (c < 0xD800 && rt) {
            units[i] = (uint16_t)c;
        } else if (c <= 0xFFFF) {
            units[i] = rt ? 0xE000 : 0xE001;
            units[i + 1] = (uint16_t)c;
        } else {
            uint16_t lead = (uint16_t)(0xD7C0 + (c >> 10));
            units[i] = rt ? lead : (uint16_t)(lead | 0x400);
            units[i + 1] = (uint16_t)(0xDC00 | (c & 0x3FF));
        }
    }

    const Table &t_;
    ToUnicode *out_;
    size_t n_;
    std::vector<bool> roots_;
    std::vector<Placed> placed_;
    std::vector<std::vector<uint8_t>> hit_, used_, zone_;
    std::vector<int> incoming_;
    std::vector<std::pair<int, int>> source_;
    std::vector<int8_t> fixedMemo_;
    std::vector<int64_t> units_, rootBase_, enter_;
    std::vector<std::vector<uint32_t>> local_;
    int64_t zoneSize_ = 0, zoneStart_ = 0, total_ = 0;
};

}  // namespace

void compileToUnicode(const Table &t, ToUnicode *out) {
    ToUnicodeCompiler(t, out).run();
}

}  // namespace makecnv
