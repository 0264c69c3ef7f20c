// event_fixtures.cpp - builders and text tables for the event log tests.
#include "support/event_fixtures.h"

#include <cstring>

#include "image/module_catalogue.h"

// The cast keeps the low 8 bits, so code(300) stores 44.
EventRecordBuilder& EventRecordBuilder::code(int c)
{
    record.code = static_cast<std::uint8_t>(c);
    return *this;
}

// Truncated to a byte like code, with no range check.
EventRecordBuilder& EventRecordBuilder::s(int value)
{
    record.s = static_cast<std::uint8_t>(value);
    return *this;
}

// The defaults for p2..p4 are zero, so p(5) also clears any parameters set earlier.
EventRecordBuilder& EventRecordBuilder::p(int p1, int p2, int p3, int p4)
{
    record.p1 = static_cast<std::uint8_t>(p1);
    record.p2 = static_cast<std::uint8_t>(p2);
    record.p3 = static_cast<std::uint8_t>(p3);
    record.p4 = static_cast<std::uint8_t>(p4);
    return *this;
}

// The float's object bytes go into p1..p4 in memory order, so on a little-endian host 1.0f gives
// 00 00 80 3F.
EventRecordBuilder& EventRecordBuilder::f(float value)
{
    std::uint8_t b[4];
    std::memcpy(b, &value, sizeof b);
    return p(b[0], b[1], b[2], b[3]);
}

// Each value is stored as given, truncated to a byte; nothing checks that month, day or time are
// in range.
EventRecordBuilder& EventRecordBuilder::date(int year_byte, int month, int day, int hour, int minute, int second)
{
    record.year = static_cast<std::uint8_t>(year_byte);
    record.month = static_cast<std::uint8_t>(month);
    record.day = static_cast<std::uint8_t>(day);
    record.hour = static_cast<std::uint8_t>(hour);
    record.minute = static_cast<std::uint8_t>(minute);
    record.second = static_cast<std::uint8_t>(second);
    return *this;
}

// Starts from the builder's default record, so only the code differs from it; chained calls change
// the rest.
EventRecordBuilder event_of(int code)
{
    EventRecordBuilder b;
    b.code(code);
    return b;
}

// Unlisted bytes stay zero because raw is value-initialized; more bytes than sizeof(EventRecord)
// make at throw std::out_of_range. The copy follows EventRecord's memory layout, padding included.
EventRecord event_from_bytes(std::initializer_list<std::uint8_t> bytes)
{
    std::array<std::uint8_t, sizeof(EventRecord)> raw{};
    std::size_t i = 0;
    for (const std::uint8_t b : bytes) raw.at(i++) = b;
    EventRecord r;
    std::memcpy(&r, raw.data(), sizeof r);
    return r;
}

// The transparent comparator lets find take the string_view without building a string; a missing
// key comes back as its own text, so "IDS_999" gives "IDS_999".
std::string TableTexts::operator()(std::string_view key) const
{
    const auto it = table.find(key);
    return it == table.end() ? std::string(key) : it->second;
}

// A function-local static, built once on first call with thread-safe initialization and alive
// until exit; callers that need changes copy it, as hostile_event_texts does.
const TextTable& polish_event_texts()
{
    // The names and rule texts as the built-in language table has them (blanks included); the
    // keys without a built-in text carry neutral texts.
    static const TextTable table = {
        {"IDS_9", "Alarm z linii"}, {"IDS_10", "Interpreter stop"},
        {"IDS_11", "Zakończenie wykonywania skryptu!"}, {"IDS_12", "Wyłączenie czuwania /skasowanie alarmu"},
        {"IDS_42", "Alarm z linii 24h"}, {"IDS_534a", "Zdarzenie nr 6"}, {"IDS_43", "Naruszenie linii info"},
        {"IDS_44", "Alarm z linii licznikowej"}, {"IDS_45", "Alarm po czasie na wejście"},
        {"IDS_523", "Włącz tryb nauki"}, {"IDS_209", "Naruszenie linii opóźnionej"},
        {"IDS_210", "Naruszenie linii opóźnionej warunkowo"}, {"IDS_1", "Zablokowanie wejść"},
        {"IDS_48", "Odblokowanie wejść"}, {"IDS_49", "Blokada linii po 3 alarmach"},
        {"IDS_167", "Sabotaż linii "}, {"IDS_171", "Koniec sabotażu linii"},
        {"IDS_51", "Koniec awarii wejścia"}, {"IDS_13", "Zdalne załączenie wyjścia"},
        {"IDS_14", "Zdalne wyłaczenie wyjścia"}, {"IDS_15", "Zdalne zapytanie o status systemu"},
        {"IDS_16", "Reset zegara transmisji"}, {"IDS_17", "Zdalna zmiana numeru powiadomienia"},
        {"IDS_52", "Zdalna zmiana numeru email"}, {"IDS_20", "Test transmisji"}, {"IDS_819", "Zdarzenie nr 28"},
        {"IDS_176", "Zmiana konfiguracji poprzez SMS"}, {"IDS_53", "Zmiana kodu dostępu sms"},
        {"IDS_25", "Niski poziom sieci"}, {"IDS_26", "Poziom sieci ok"},
        {"IDS_27", "Telefon nie zarejestrowany w sieci"}, {"IDS_28", "Telefon zarejestrowany w sieci"},
        {"IDS_54", "GPRS"}, {"IDS_55", "Zakłócenia sygnału GSM (Jamming)"}, {"IDS_56", "Restart centrali"},
        {"IDS_57", "Całkowita utrata zasilania"}, {"IDS_58", "Błąd zegara RTC"}, {"IDS_47", "Zegar modułu"},
        {"IDS_59", "Akumulator rozładowany"}, {"IDS_60", "Akumulator"},
        {"IDS_22", "Niskie napięcie zasilania modułu <11V"}, {"IDS_23", "Napiecie zasilania poprawne"},
        {"IDS_30", "Błąd sumy kontrolnej ustawień"}, {"IDS_211", "Odtworzenie kopii zapasowej ustawień modułu"},
        {"IDS_31", "Przeciążenie wyjścia OUT1"}, {"IDS_32", "Wyjscie OUT1 ok"}, {"IDS_904", "Zdarzenie nr 50"},
        {"IDS_905", "Zdarzenie nr 51"}, {"IDS_390", "strefa:%i "}, {"IDS_143", "Przeciążenie wyjścia KBD"},
        {"IDS_61", "Zasilanie czujek temperatury"}, {"IDS_24", "Awaria przetwornicy zasilajacej telefon"},
        {"IDS_39", "Nieudane wysłanie SMS-a"}, {"IDS_29", "Problem z wysłaniem 3 SMS-ów pod rząd"},
        {"IDS_40", "Wysłanie SMS"}, {"IDS_33", "Nieudane połączenie głosowe"}, {"IDS_135", "MMS wysłany"},
        {"IDS_132", "Błąd wysłania MMSa"}, {"IDS_118", "E-mail wysłany"}, {"IDS_119", "Błąd wysłania e-mail"},
        {"IDS_208", "Odebranie połączenia alarmowego"}, {"IDS_120", "Zakończenie powiadomienia poprzez #"},
        {"IDS_18", "Połaczenie z zewnątrz"}, {"IDS_199", "Połączenie przychodzące odebrane"},
        {"IDS_200", "Połączenie przychodzące odrzucone"}, {"IDS_204", "Oddzwonienie zwrotne na numer"},
        {"IDS_320", "Przekroczenie progu temp. HiB"}, {"IDS_131", "Utrata połaczenia z modemem"},
        {"IDS_166", "Powrót połączenia z modemem"}, {"IDS_192", "Restart modemu"},
        {"IDS_46", "Brak/błąd karty SIM"}, {"IDS_41", "Błąd kodu PIN"}, {"IDS_62", "Blokada wysyłania SMSów"},
        {"IDS_63", "Blokada wysyłania awarii"}, {"IDS_142", "Blokada wysyłania MMSów"},
        {"IDS_280", "Blokada wysyłania E-mail"}, {"IDS_311", "Blokada dzwonienia"},
        {"IDS_126", "Utrata sygnału wizji"}, {"IDS_129", "Powrót sygnału wizji"},
        {"IDS_235", "Zdalne polecenie wykonania zdjeć"}, {"IDS_130", "Wykryty ruch"},
        {"IDS_163", "Połączenie czujnik temperatury"}, {"IDS_312", "Przekroczenie progu temp. HiA"},
        {"IDS_317", "Przekroczenie progu temp. LoA"}, {"IDS_321", "Przekroczenie progu temp. LoB"},
        {"IDS_228", "Temperatura"}, {"IDS_322", "Alarm gradientu"}, {"IDS_906", "Zdarzenie nr 94"},
        {"IDS_907", "Zdarzenie nr 95"}, {"IDS_908", "Zdarzenie nr 96"}, {"IDS_909", "Zdarzenie nr 97"},
        {"IDS_337", "Utworzenie kodu użytkownika"}, {"IDS_338", "Usuniecie użytkownika/użytkowników"},
        {"IDS_339", "Zmiana kodu użytkownika"}, {"IDS_340", "Trzy błędne hasła"},
        {"IDS_324", "Nieudane połącznie z serwerem"}, {"IDS_820", "Zdarzenie nr 103"},
        {"IDS_821", "Zdarzenie nr 104"}, {"IDS_822", "Zdarzenie nr 105"}, {"IDS_326", "Słaba bateria pilota"},
        {"IDS_327", "Panik z pilota"}, {"IDS_333", "Naciśnięcie pilota (A)"},
        {"IDS_334", "Naciśnięcie pilota (B)"}, {"IDS_335", "Naciśnięcie pilota (C)"},
        {"IDS_349", "Naciśnięcie pilota (D)"}, {"IDS_351", "Wyzwolenie przycisku domofonu"},
        {"IDS_356", "Utrata połączenia z urządzeniem Wisp"},
        {"IDS_361", "Powrót połączenia z urządzeniem Wisp"}, {"IDS_364", "Słaba  bateria urządzenia Wisp"},
        {"IDS_365", "Bateria urządzenia Wisp ok"}, {"IDS_369", "Utrata połączenia z modułem"},
        {"IDS_370", "Powrót połączenia z modułem"}, {"IDS_379", "Wyłacznik sabotażowy otwarty"},
        {"IDS_380", "Wyłacznik sabotażowy zamknięty"}, {"IDS_383", "Błąd skryptu LP"},
        {"IDS_388", "Początek zdarzeń"}, {"IDS_66", "Linia numer:"}, {"IDS_67", "Zdalnie SMS-em"},
        {"IDS_230", "Zdalnie kodem DTMF"}, {"IDS_342", "kodem użytkownika"}, {"IDS_347", "szybkie"},
        {"IDS_405", "timerem"}, {"IDS_392", "nr:%i strefa:%i "}, {"IDS_394", "kod:%i strefa:%i "},
        {"IDS_399", "timer:%i strefa:%i "}, {"IDS_400", "nocne"}, {"IDS_401", "pełne"}, {"IDS_72", "SMS-em"},
        {"IDS_403", "z panela QMV"}, {"IDS_404", "z panela IP"}, {"IDS_238", " sygnałem CLIP"},
        {"IDS_402", "kodem DTMF"}, {"IDS_409", "wyjście nr:%i"}, {"IDS_78", "numer:"},
        {"IDS_83", "CLIP nieudany"}, {"IDS_84", "CLIP udany"}, {"IDS_85", "SMS nieudany"},
        {"IDS_303", "MMS nieudany"}, {"IDS_76", "lokalne"}, {"IDS_273", "zdalnie poprzez SMS"},
        {"IDS_77", "zdalne"}, {"IDS_901", "wystąpienie"}, {"IDS_902", "koniec"}, {"IDS_430", "poziom %i dbm"},
        {"IDS_102", "powrót"}, {"IDS_103", "utrata"}, {"IDS_823", "początek"}, {"IDS_824", "koniec"},
        {"IDS_410", "Załączenie zasilania"}, {"IDS_411", "Master reset (WDT RTC)"},
        {"IDS_426", "Watch dog reset(WDT CPU)"}, {"IDS_427", "CMR flag reset"}, {"IDS_428", "Software reset"},
        {"IDS_429", "Brown out reset"}, {"IDS_87", "utrata czasu"}, {"IDS_88", "ustawiony"},
        {"IDS_438", "niedoładowany/awaria"}, {"IDS_99", "sprawny"}, {"IDS_79", "numer spoza listy"},
        {"IDS_105", "Odpowiedź serwera: "}, {"IDS_106", " próba połączenia: ("}, {"IDS_302", "kanał "},
        {"IDS_431", "czujnik %i"}, {"IDS_432", "czujnik %i "}, {"IDS_435", "głowny"}, {"IDS_436", "zapasowy"},
        {"IDS_437", "pilot "}, {"IDS_434", "linia:%i"}, {"IDS_162", "Przeciążenie wyjścia AUX"},
        {"IDS_186", "Brak"}, {"IDS_195", "Brak zasilania AC"}, {"IDS_21", "Programowanie"},
        {"IDS_433", "brak czujnika"}, {"IDS_464", "Tovra-xx"}, {"IDS_489", "Przeciążenie wyjścia O2"},
        {"IDS_50", "Awaria wejścia"}, {"IDS_86", "SMS wysłany"},
        // module catalogue
        {"IDS_452", "Panel dotykowy QMV:1"}, {"IDS_454", "Panel dotykowy QMV:2"},
        {"IDS_455", "Panel dotykowy QMV:3"}, {"IDS_459", "Panel dotykowy QMV:4"}, {"IDS_462", "Rovan-A"},
        {"IDS_463", "QXx-Wisp"}, {"IDS_465", "Peloq-4 moduł wideo, MMS"}, {"IDS_466", "Hub-Zanto"},
        {"IDS_467", "KV-4 sterownik radiowy"}, {"IDS_468", "Rovan-A-W:1"}, {"IDS_469", "Rovan-A-W:2"},
        {"IDS_470", "Rovan-Bx-W:1"}, {"IDS_471", "Rovan-Bx-W:2"}, {"IDS_472", "QX-NET moduł internetowy"},
        {"IDS_473", "Kemo-1 bramka domofon"}, {"IDS_474", "Syntezer mowy Halvo-2"},
        {"IDS_475", "Nierozpoznane urządzenie"},
    };
    return table;
}

// Starts from a full copy and overwrites seven keys, so every other key keeps its Polish text and
// a test sees the traps only in those entries.
TextTable hostile_event_texts()
{
    TextTable t = polish_event_texts();
    t["IDS_9"] = "=HYPERLINK(\"http://x\",\"y\")";   // name that a spreadsheet would run
    t["IDS_66"] = "linia, \"nr\"\n%s";                  // comma, quotes, line break, stray %s
    t["IDS_390"] = "%s%s%i%n%";                          // more placeholders than values
    t["IDS_392"] = "<b>%i</b>";                           // markup is text
    // A leading plus, like a leading minus, equals sign or at sign, can start a formula in a
    // spreadsheet cell.
    t["IDS_409"] = "+%i";
    t["IDS_432"] = "@%i %x %s";
    t["IDS_437"] = std::string("-");                    // moved in whole: the bare literal draws a false GCC 12 warning
    return t;
}

// The lambda captures texts by value, so the returned function holds its own table and stays valid
// after the argument is gone.
std::function<std::string(int)> module_names_from(const TableTexts& texts)
{
    return [texts](int index) -> std::string {
        // Entry 0, negative indexes and any index from module_catalogue_size up give an empty name
        // without touching module_name_keys.
        if (index <= 0 || index >= module_catalogue_size) return {};
        // A key the table lacks comes back as the key itself, through TableTexts.
        return texts(module_name_keys[static_cast<std::size_t>(index)]);
    };
}
