/*
 * A stand-in for the report engine, the one every program of this tree
 * uses to drive a library as the engine would: the report host, the tests,
 * the fuzz targets, the benchmarks and the 32-bit DLL runner.
 *
 *  - Library loads a report-function library from its file (dlopen,
 *    LoadLibrary), refuses one that does not answer the nine entry points,
 *    and reads its tables.
 *  - Row is one row of those tables, its definition string taken apart.
 *  - Call builds a parameter block, its parameter list and result storage
 *    as the engine does, on the records of uf_engine.h; after the report
 *    function has run, it tells what was stored and whether anything
 *    outside the result was touched.
 */
#ifndef UFENGINE_ENGINE_H
#define UFENGINE_ENGINE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "uf_engine.h"

namespace ufengine {

/* ---- tables ---- */

enum class Type { Number, String, Boolean };
const char *type_name(Type t);

/* One row of the function tables, its definition string taken apart. */
struct Row {
    std::string definition, templ, example;  // as the library holds them (Windows-1252)
    UFReportFunction function = nullptr;
    bool understood = false;  // the definition string parsed
    Type result = Type::Number;
    std::string name;
    std::vector<Type> parameters;
};

/* Takes "Number CRWArredonda       ( Number, Number )" apart. */
bool parse_definition(const std::string &definition, Row &row);

/* The rows of the three tables; false and a reason when they do not match
   or a header is not tagged 6. */
bool read_rows(const UFTableHeader *definitions, const UFTableHeader *templates, const UFTableHeader *examples,
               std::vector<Row> &rows, std::string &error);

class Library {
public:
    /* Loads the file; null and a reason when it is not a report-function
       library.  UFInitialize has run on success. */
    static std::unique_ptr<Library> open(const std::string &path, std::string &error);
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    const std::string &path() const { return path_; }
    /* The file name without directory, "lib" prefix and extension. */
    const std::string &name() const { return name_; }
    const std::vector<Row> &rows() const { return rows_; }
    /* The row of a report function; null when the table has none. */
    const Row *row(const std::string &function) const;
    void *symbol(const char *name) const;
    template <class F>
    F function(const char *name) const {
        return reinterpret_cast<F>(symbol(name));
    }

    void start_job(uint32_t job) const;
    void end_job(uint32_t job) const;

private:
    Library() = default;

    std::string path_, name_;
    void *handle_ = nullptr;
    bool initialized_ = false;
    std::vector<Row> rows_;
};

/* "build/libsumlib.so" -> "sumlib" */
std::string library_name(const std::string &path);

/* A copy of a library file under a name of its own, in a folder of the
   system's temporary one: loading it gives a separate instance, with
   settings and records as after loading, whatever was done to another.
   Empty, with error set, when it cannot be made. */
std::string fresh_copy(const std::string &path, const std::string &tag, std::string &error);

/* ---- calls ---- */

struct Arg {
    Type kind = Type::Number;
    double number = 0;  // an engine Number: 100 times the value
    std::string text;
    int16_t flag = 0;
};
/* An engine Number as it stands; a value, which the engine holds times 100;
   a String; a Boolean. */
inline Arg N(double engine_number) { return {Type::Number, engine_number, {}, 0}; }
inline Arg V(double value) { return N(value * 100.0); }
inline Arg S(std::string text) { return {Type::String, 0, std::move(text), 0}; }
inline Arg B(int16_t flag) { return {Type::Boolean, 0, {}, flag}; }

struct Outcome {
    int32_t error = -1;
    bool untouched = false;      // the result slot, or the text buffer, as the engine filled it
    bool wrote_outside = false;  // the block, an element or a parameter text changed outside the result
    bool terminated = true;      // a text result ends inside the buffer
    double number = 0;           // the stored engine Number
    std::string text;            // the stored text
    double value() const { return number / 100.0; }
};

/* What the engine puts in a result slot before a call: a NaN that no
   result produces, so an untouched slot shows. */
constexpr uint64_t kUntouchedSlot = 0x7FF4DEADBEEFCAFEull;
constexpr std::size_t kTextCapacity = 4096;

/* One call's parameter block.  Every element and every text is a block of
   its own, filled with a pattern around what the engine writes, so a read
   or write past one shows under the sanitizers and in wrote_outside. */
class Call {
public:
    Call(const std::vector<Arg> &args, bool string_result, std::size_t text_capacity = kTextCapacity);
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;

    void *block() { return block_.get(); }
    Outcome outcome(int32_t error) const;
    /* A Number parameter changed between calls, as a formula variable; and
       the Number result as it stands. */
    void set_number(std::size_t parameter, double engine_number);
    double number() const;

private:
    static constexpr std::size_t kElementBytes = sizeof(UFParameterElement);
    std::unique_ptr<UFParameterBlock> block_;
    std::vector<std::unique_ptr<UFParameterElement>> elements_;
    std::vector<std::unique_ptr<char[]>> texts_;
    std::vector<std::string> text_args_;
    std::unique_ptr<char[]> result_text_;
    std::size_t text_capacity_;
    bool string_result_;
    UFParameterBlock block_before_;
    std::vector<UFParameterElement> elements_before_;
};

/* Builds the block, calls the function, tells the outcome. */
Outcome call(UFReportFunction fn, const std::vector<Arg> &args, bool string_result = false);
/* Through a library's table: the row of that name, with its result type. */
Outcome call(const Library &lib, const std::string &function, const std::vector<Arg> &args);

}  // namespace ufengine

#endif
