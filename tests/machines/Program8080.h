#pragma once
// A few lines of 8080 code for the machines whose firmware is not at hand:
// the tests write a small monitor of their own with this. Bytes are laid out
// from an origin; a label may be used before it is placed, and every use is
// patched when the bytes are taken.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace machinetest {

class Program8080 {
public:
    explicit Program8080(int origin) : origin(origin) {}

    // Raw bytes.
    Program8080& op(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            code.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    // An opcode with a 16-bit operand.
    Program8080& op16(int opcode, int word) { return op({opcode, word & 0xFF, (word >> 8) & 0xFF}); }
    // An opcode whose 16-bit operand is a label's address (JMP, CALL, LXI ...).
    Program8080& to(int opcode, const std::string& label)
    {
        uses.emplace_back(code.size() + 1, label);
        return op({opcode, 0, 0});
    }
    Program8080& label(const std::string& name)
    {
        labels[name] = here();
        return *this;
    }
    // A text and its terminating 0.
    Program8080& text(const std::string& s)
    {
        code.insert(code.end(), s.begin(), s.end());
        code.push_back(0);
        return *this;
    }

    // The common instructions by name.
    Program8080& mvi(int reg, int value) { return op({0x06 | reg << 3, value}); }       // reg: B0 C1 D2 E3 H4 L5 M6 A7
    Program8080& mov(int to, int from) { return op({0x40 | to << 3 | from}); }
    Program8080& sta(int addr) { return op16(0x32, addr); }
    Program8080& lda(int addr) { return op16(0x3A, addr); }
    Program8080& call(const std::string& target) { return to(0xCD, target); }
    Program8080& jmp(const std::string& target) { return to(0xC3, target); }
    Program8080& jz(const std::string& target) { return to(0xCA, target); }
    Program8080& jnz(const std::string& target) { return to(0xC2, target); }
    Program8080& jc(const std::string& target) { return to(0xDA, target); }
    Program8080& jnc(const std::string& target) { return to(0xD2, target); }
    Program8080& cpi(int value) { return op({0xFE, value}); }
    Program8080& ret() { return op({0xC9}); }

    static constexpr int B = 0, C = 1, D = 2, E = 3, H = 4, L = 5, M = 6, A = 7;

    int here() const { return origin + static_cast<int>(code.size()); }
    int addressOf(const std::string& name) const { return labels.at(name); }

    // The bytes with every label patched in.
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out = code;
        for (const auto& [at, name] : uses) {
            auto found = labels.find(name);
            if (found == labels.end())
                throw std::logic_error("label not placed: " + name);
            out[at] = static_cast<uint8_t>(found->second);
            out[at + 1] = static_cast<uint8_t>(found->second >> 8);
        }
        return out;
    }

private:
    int origin;
    std::vector<uint8_t> code;
    std::map<std::string, int> labels;
    std::vector<std::pair<size_t, std::string>> uses;
};

} // namespace machinetest
