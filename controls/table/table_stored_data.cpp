#include "controls/table/table_stored_data.h"

#include <charconv>
#include <vector>

#include "controls/table/table_errors.h"
#include "controls/table/table_grid.h"

namespace nv {

namespace {

struct Token {
    enum Kind { Int, Bool, Str } kind;
    int i = 0;
    bool b = false;
    std::string s;
};

std::vector<Token> Parse(const std::string& text, const char* what) {
    auto fail = [&] { return EUiTable(std::string("Malformed ") + what + " list"); };
    size_t p = 0;
    auto skip = [&] {
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\r' || text[p] == '\n')) ++p;
    };
    skip();
    if (p >= text.size() || text[p] != '(') throw fail();
    ++p;
    std::vector<Token> out;
    for (;;) {
        skip();
        if (p >= text.size()) throw fail();
        if (text[p] == ')') {
            ++p;
            skip();
            if (p != text.size()) throw fail();
            return out;
        }
        if (text[p] == '\'') {
            std::string s;
            for (++p;; ++p) {
                if (p >= text.size()) throw fail();
                if (text[p] == '\'') {
                    if (p + 1 < text.size() && text[p + 1] == '\'') {
                        s += '\'';
                        ++p;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p];
            }
            out.push_back({Token::Str, 0, false, s});
            continue;
        }
        size_t e = p;
        while (e < text.size() && text[e] != ' ' && text[e] != ')' && text[e] != '\t' && text[e] != '\r' &&
               text[e] != '\n')
            ++e;
        const std::string word = text.substr(p, e - p);
        p = e;
        if (word == "True" || word == "False") {
            out.push_back({Token::Bool, 0, word == "True", {}});
            continue;
        }
        int v = 0;
        const auto r = std::from_chars(word.data(), word.data() + word.size(), v);
        if (r.ec != std::errc() || r.ptr != word.data() + word.size()) throw fail();
        out.push_back({Token::Int, v, false, {}});
    }
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

const char* Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

std::string WriteRowData(TUiCustomTable& table) {
    TUiTableRows& rows = table.Rows();
    std::string s = "(" + std::to_string(rows.DefaultHeight());
    const int limit = std::min(rows.Limit(), TUiSparseArray::kSize);
    for (int r = 0; r < limit; ++r) {
        if (!rows.HasEntry(r)) continue;
        const TTableRowEntry e = rows.GetRow(r);
        s += " " + std::to_string(r) + " " + Bool(e.Hidden) + " " + std::to_string(e.Height);
    }
    return s + ")";
}

void ReadRowData(TUiCustomTable& table, const std::string& text) {
    const auto t = Parse(text, "RowData");
    if (t.empty() || t[0].kind != Token::Int || (t.size() - 1) % 3 != 0) throw EUiTable("Malformed RowData list");
    for (size_t k = 1; k < t.size(); k += 3) {
        if (t[k].kind != Token::Int || t[k + 1].kind != Token::Bool || t[k + 2].kind != Token::Int)
            throw EUiTable("Malformed RowData list");
        if (t[k].i < 0 || t[k].i >= table.RowLimit()) throw EUiTable::RowOutOfRange(t[k].i, table.RowLimit());
    }
    TUiTableRows& rows = table.Rows();
    rows.Clear();
    rows.SetDefaultHeight(t[0].i);
    for (size_t k = 1; k < t.size(); k += 3) rows.SetRow(t[k].i, {t[k + 2].i, t[k + 1].b});
}

std::string WriteColData(TUiCustomTable& table) {
    table.ResolveCellData();
    table.Columns().ResolvePendingCellNames();
    std::string s = "(";
    for (int c = 0; c < table.ColCount(); ++c) {
        const TUiTableColumn* col = table.Columns().Column(c);
        if (c) s += " ";
        s += std::to_string(col->Width()) + " " + Bool(col->Hidden()) + " " + Bool(col->DefaultCell() != nullptr);
        if (const TUiBaseTableCell* cell = col->DefaultCell()) {
            const TComponent* owner = cell->Owner();
            s += " " + Quoted(owner && !owner->Name().empty() ? owner->Name() + "." + cell->Name() : cell->Name());
        }
    }
    return s + ")";
}

void ReadColData(TUiCustomTable& table, const std::string& text) {
    const auto t = Parse(text, "ColData");
    struct Col {
        int width;
        bool hidden;
        std::string name;
        bool named;
    };
    std::vector<Col> cols;
    for (size_t k = 0; k < t.size();) {
        if (k + 2 >= t.size() + 0 || t[k].kind != Token::Int || t[k + 1].kind != Token::Bool ||
            t[k + 2].kind != Token::Bool)
            throw EUiTable("Malformed ColData list");
        Col c{t[k].i, t[k + 1].b, {}, t[k + 2].b};
        k += 3;
        if (c.named) {
            if (k >= t.size() || t[k].kind != Token::Str) throw EUiTable("Malformed ColData list");
            c.name = t[k++].s;
        }
        cols.push_back(c);
    }
    if (cols.empty()) throw EUiTable("Malformed ColData list");  // a table has at least one column
    table.AllowRedraw(false);
    TUiTableColumns& list = table.Columns();
    list.Clear();
    for (const Col& c : cols) {
        auto column = std::make_unique<TUiTableColumn>(&table);
        TUiTableColumn* raw = column.get();
        column->SetWidth(c.width);
        column->SetHidden(c.hidden);
        list.Add(column);
        if (c.named) list.AddPendingCellName(c.name, raw);
    }
    table.AllowRedraw(true);
}

}  // namespace nv
