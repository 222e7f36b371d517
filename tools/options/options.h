/*
 * The option reader every command of the tools shares: it walks a command
 * line word by word, takes an option's value when asked, reads numbers
 * strictly (a typo is a message, never an exception or a silent zero) and
 * keeps the first error in words fit to print after the program's name.
 *
 *   tools::Options in(args);
 *   while (!in.done()) {
 *       if (in.take("--seed")) in.number(seed);
 *       else if (in.at_option()) in.unknown();
 *       else files.push_back(in.operand());
 *   }
 *   if (!in.ok()) return usage_error(in.error());
 */
#ifndef TOOLS_OPTIONS_H
#define TOOLS_OPTIONS_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

/* Reads text as a whole unsigned number in base (0: 0x for hexadecimal,
   else decimal; 16 takes an 0x too) no larger than max.  No sign, no
   spaces, nothing after it. */
bool read_unsigned(std::string_view text, int base, uint64_t max, uint64_t &out);

class Options {
public:
    explicit Options(std::vector<std::string> words) : words_(std::move(words)) {}

    /* Every word read, or an error met. */
    bool done() const { return !error_.empty() || next_ >= words_.size(); }
    /* The next word is an option: a dash and something after it. */
    bool at_option() const;
    /* The next word is one of names: it is taken, and its value may follow. */
    bool take(std::initializer_list<std::string_view> names);
    bool take(std::string_view name) { return take({name}); }

    /* The value of the option just taken.  False, with the error set, when
       the command line ends first or the value is not of its kind. */
    bool text(std::string &out);
    bool number(uint64_t &out, uint64_t max = UINT64_MAX, int base = 0);
    bool number(uint32_t &out, uint32_t max = UINT32_MAX, int base = 0);
    bool number(long &out, long max);
    /* One of choices, by name. */
    bool choice(std::string &out, std::initializer_list<std::string_view> choices);

    /* The next word, taken as it is (an operand, or what follows an option). */
    std::string operand() { return words_[next_++]; }
    /* The words not read yet, taken. */
    std::vector<std::string> rest();
    /* Sets the error for the option at hand: "unknown option -x". */
    bool unknown();
    /* Sets the error (the first one stays) and returns false. */
    bool fail(std::string message);

    bool ok() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    /* The option taken last, for messages. */
    const std::string &option() const { return option_; }

private:
    std::vector<std::string> words_;
    std::size_t next_ = 0;
    std::string option_;
    std::string error_;
};

}  // namespace tools

#endif
