/*
 * Drives a format's writer and reader in the order tovelka-gen uses, so every format's tests make
 * the same calls. WriteText makes one writer per call and sends Begin, then Check and Code for
 * each named code, then End, all into one TTextCollector whose text it returns. ReadCodes feeds
 * the reader numbered lines and a sink that gathers finished codes, then calls End. ReadRows joins
 * those codes' rows and throws the first error a code carries.
 */
#include "format_io.h"

#include "formats/written_text.h"

namespace tovelka::test {

using namespace formats;

std::string WriteText(const TFormat& format, const std::vector<TNamedRows>& codes, TWriterOptions options) {
    const std::unique_ptr<TCodeWriter> writer = format.MakeWriter(options);
    TTextCollector text;
    writer->Begin(text);
    for (const TNamedRows& code : codes) {
        const TRowSpan rows(code.Rows);
        writer->Check(code.Name, rows);
        writer->Code(code.Name, rows, text);
    }
    writer->End(text);
    return text.Text();
}

std::string WriteText(const TFormat& format, const std::vector<TCodeRow>& rows) {
    return WriteText(format, std::vector<TNamedRows>{{"CODE_1", rows}});
}

std::vector<TReadCode> ReadCodes(const TFormat& format, std::string_view text, TReaderOptions options) {
    const std::unique_ptr<TCodeReader> reader = format.MakeReader(options);
    std::vector<TReadCode> codes;
    const TReadSink sink = [&](TReadCode&& code) { codes.push_back(std::move(code)); };
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        reader->Line(text.substr(0, end), ++number, sink);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    reader->End(number, sink);
    return codes;
}

std::vector<TDecodedRow> ReadRows(const TFormat& format, std::string_view text, TReaderOptions options) {
    std::vector<TDecodedRow> rows;
    for (TReadCode& code : ReadCodes(format, text, options)) {
        if (code.Error) throw EDecodeError(*code.Error);
        rows.insert(rows.end(), code.Rows.begin(), code.Rows.end());
    }
    return rows;
}

}  // namespace tovelka::test
