/*
 * Holds the constant rows from which StandInCountryNames fills its map, taking the English or the
 * German column. The rows are copied into a map by code, so their order does not matter to a
 * lookup, but of two rows with the same code the later one would win. Including the header matters
 * here: its extern declarations give these const objects external linkage, which they would not
 * have by default in C++.
 */
#include "tests/support/whois_library/country_name_table.h"

namespace whois_stand_in {

// German umlauts as Windows-1252 bytes; a literal is split where a hex escape would swallow
// the next letter.
const CountryNameRow kCountryNameRows[] = {
    {"AR", "Argentina", "Argentinien"},
    {"AT", "Austria", "\xD6sterreich"},
    {"AU", "Australia", "Australien"},
    {"BE", "Belgium", "Belgien"},
    {"BG", "Bulgaria", "Bulgarien"},
    {"BR", "Brazil", "Brasilien"},
    {"CA", "Canada", "Kanada"},
    {"CH", "Switzerland", "Schweiz"},
    {"CN", "China", "China"},
    {"CZ", "Czech Republic", "Tschechien"},
    {"DE", "Germany", "Deutschland"},
    {"DK", "Denmark", "D\xE4nemark"},
    {"EG", "Egypt", "\xC4gypten"},
    {"ES", "Spain", "Spanien"},
    {"FI", "Finland", "Finnland"},
    {"FR", "France", "Frankreich"},
    {"GB", "United Kingdom", "Vereinigtes K\xF6nigreich"},
    {"GR", "Greece", "Griechenland"},
    {"HK", "Hong Kong", "Hongkong"},
    {"HU", "Hungary", "Ungarn"},
    {"IE", "Ireland", "Irland"},
    {"IL", "Israel", "Israel"},
    {"IN", "India", "Indien"},
    {"IT", "Italy", "Italien"},
    {"JP", "Japan", "Japan"},
    {"KR", "South Korea", "S\xFC" "dkorea"},
    {"LU", "Luxembourg", "Luxemburg"},
    {"MX", "Mexico", "Mexiko"},
    {"NG", "Nigeria", "Nigeria"},
    {"NL", "Netherlands", "Niederlande"},
    {"NO", "Norway", "Norwegen"},
    {"NZ", "New Zealand", "Neuseeland"},
    {"PL", "Poland", "Polen"},
    {"PT", "Portugal", "Portugal"},
    {"RO", "Romania", "Rum\xE4nien"},
    {"RU", "Russia", "Russland"},
    {"SE", "Sweden", "Schweden"},
    {"SG", "Singapore", "Singapur"},
    {"TR", "Turkey", "T\xFCrkei"},
    {"TW", "Taiwan", "Taiwan"},
    {"UA", "Ukraine", "Ukraine"},
    {"US", "United States", "Vereinigte Staaten"},
    {"ZA", "South Africa", "S\xFC" "dafrika"},
};

// Computed here because only this file sees the array's full size; the header declares it without
// a bound, so sizeof would not compile elsewhere. A new row is counted without further change.
const size_t kCountryNameRowCount = sizeof(kCountryNameRows) / sizeof(kCountryNameRows[0]);

}  // namespace whois_stand_in
