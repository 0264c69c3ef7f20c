// updater_texts.h - every text of LumexaUpdate, built in and in Polish as the program shows them,
// typos and blanks included. The updater reads no language file. Do not "correct" them.
#pragma once
#include <array>

namespace updater_text {
// The one version of the updater, shown in the window's title and in the About box.
inline constexpr const char* version = "1.1";
inline constexpr const char* dialog_caption = "Talvi Lumexa Update V";   // + version
inline constexpr const char* connect = "Połącz";
inline constexpr const char* disconnect = "Rozłącz";
inline constexpr const char* open_file = "Otwórz plik flsh";
inline constexpr const char* update = "Aktualizuj";
inline constexpr const char* com_label = "Port COM";
inline constexpr const char* about_menu = "&Lumexa";
inline constexpr const char* about_caption = "O programie";
inline constexpr const char* about_name = "Lumexa Update v";   // + version
inline constexpr const char* about_notice = "Aktualizacja oprogramowania central LumexaGSM";
inline constexpr const char* ok = "OK";
inline constexpr const char* file_filter = "Plik flsh (*.flsh)";

inline constexpr const char* cable_found = "Kabel USB prawdopodobnie wykryty na porcie : ";   // + the path
inline constexpr const char* no_cable = "Nie znaleziono kabla USB \n";
inline constexpr const char* trying_bootloader = "Próba uruchomienia bootloadera";
inline constexpr std::array<const char*, 4> start_by_hand = {
    "Proszę:", "Odłącz zasilanie centrali", "Załóż zworkę PR", "Podłącz zasilanie centrali"};
inline constexpr const char* connected = "Jest połączenie";
inline constexpr const char* bootloader_version = "Wersja bootloadera: %1.%2 \r\nProdukt: %3";
inline constexpr const char* disconnected = "Rozłączono";
inline constexpr const char* file_opened = "Plik otwarty:";
inline constexpr const char* file_version = "Wersja oprogramowania pliku: %1";
inline constexpr const char* other_device = "Plik flsh dla innego urzadzenia!";
inline constexpr const char* bad_file = "Nipoprawny plik flsh";
inline constexpr const char* open_problem = "Problem z otwarciem pliku";
inline constexpr const char* start_programming = "Start programowania...";
inline constexpr const char* keep_power = "Proszę nie wyłączać zasilania ani nieodłączać kabla!!!";
inline constexpr const char* programmed = "Programowanie zakończone";
inline constexpr const char* received_crc = "Odebrano CRC:";
inline constexpr const char* file_crc = "\r\nCRC pliku:";
inline constexpr const char* crc_end = "\r\n";
inline constexpr const char* verified = "Weryfikacja pomyślna";
inline constexpr const char* verify_failed = "Błąd weryfikacji";
inline constexpr const char* remove_jumper = "Proszę zdjąć zworkę PR, jeżeli została założona";
inline constexpr const char* finished = "Koniec";
inline constexpr const char* no_reply = "Brak odpowiedzi. Sprawdź port COM lub kabel";

// Why a file was refused, and why a port or file did not open.
inline constexpr const char* refused_line = "Wiersz %1: %2";
inline constexpr const char* bad_record = "błędny rekord";
inline constexpr const char* address_outside = "adres 0x%1 poza pamięcią programu";
inline constexpr const char* first_line_not_record = "pierwszy wiersz nie jest rekordem";
inline constexpr const char* bad_crc_line = "brak lub błędny wiersz =";
inline constexpr const char* no_data_records = "brak rekordów danych";
inline constexpr const char* file_too_large = "plik za duży";
inline constexpr const char* reason_line = "%1: %2";   // the path, the system's reason

inline constexpr const char* message_caption = "LumexaUpdate";
inline constexpr const char* cannot_open_port = "Not able to open com port!";
inline constexpr const char* cannot_set_up_port = "Error in setting the COM port!";

// Names of the product ids a bootloader reports; any other id shows the first.
inline constexpr std::array<const char*, 4> product_names = {"Nieznany", "LumexaGSM", "Rovan-A-W", "Rovan-B"};
} // namespace updater_text
