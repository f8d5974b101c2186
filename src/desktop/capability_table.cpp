// The rules behind each row of the settings section "Desktop". A backend that makes something
// work on more desktops adds a rule with the feature it reports, above the rule that says the
// capability is not possible.
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/capabilities.hpp"
#include "hotkeys/xkb_names.hpp"
#include "remote/bindings.hpp"

namespace brumeta::desktop {
namespace {

namespace offers = platform::desktop_offers;
using offers::Session;

constexpr Session x11 = Session::x11;
constexpr Session xwayland = Session::x11_on_wayland;
constexpr Session wayland = Session::wayland;

// Whether a window action moves anything here: as the window-control row says, on X11 and
// where a compositor lets brumeta place windows.
bool window_actions_work(const offers::Offers& here) {
    const auto has = [&](const char* feature) {
        return std::ranges::find(here.features, feature) != here.features.end();
    };
    return here.session == x11 ||
           (here.session == wayland && (has(offers::sway_ipc) || has(offers::kwin_scripting)));
}

// The remote command of a binding, where it does something in this session.
bool works_here(const remote::Binding& binding, const offers::Offers& here) {
    return binding.command &&
           (binding.command->kind != platform::remote::Kind::action || window_actions_work(here));
}

// Sway's configuration lines for every enabled hotkey that has a remote command.
std::vector<std::string> sway_lines(const offers::Offers& here) {
    std::vector<std::string> lines;
    for (const auto& binding : remote::enabled_bindings()) {
        const auto keys = hotkeys::sway_binding(binding.spec);
        if (works_here(binding, here) && keys) {
            lines.push_back("bindsym " + *keys + " exec " + remote::command_text(*binding.command));
        }
    }
    return lines;
}

// "Ctrl+Alt+V: brumeta --toggle clipboard", for a desktop's own shortcut settings; only the
// commands that do something in this session.
std::vector<std::string> command_lines(const offers::Offers& here) {
    std::vector<std::string> lines;
    for (const auto& binding : remote::enabled_bindings()) {
        if (works_here(binding, here)) {
            lines.push_back(hotkeys::readable_binding(binding.spec) + ": " +
                            remote::command_text(*binding.command));
        }
    }
    return lines;
}

// The one step that gives brumeta GNOME Shell's help: enable its extension (installed with it).
std::vector<std::string> gnome_extension_step(const offers::Offers& /*here*/) {
    return {"gnome-extensions enable brumeta@mirapo.com"};
}

constexpr const char* gnome_extension_missing =
    "Abilita l'estensione di brumeta per GNOME Shell con questo comando, poi esci dalla sessione e rientra "
    "(su Wayland GNOME carica le estensioni all'accesso).";

} // namespace

const std::vector<Capability>& capability_table() {
    static const std::vector<Capability> table{
        {"hotkeys",
         "Scorciatoie globali",
         {
             {{x11}, {}, {}, Status::works, "Tasti globali del server X.", nullptr},
             {{wayland},
              {},
              {offers::gnome_shell_extension},
              Status::works,
              "L'estensione di brumeta per GNOME Shell registra i tasti scelti nelle impostazioni di "
              "brumeta.",
              nullptr},
             {{wayland},
              {},
              {offers::global_shortcuts_bound},
              Status::works,
              "Il desktop assegna i tasti alle scorciatoie di brumeta: cambiale nelle sue impostazioni delle "
              "scorciatoie.",
              nullptr},
             {{wayland},
              {},
              {offers::global_shortcuts_portal},
              Status::needs_action,
              "Conferma le scorciatoie di brumeta nella finestra che il desktop apre (o nelle sue "
              "impostazioni "
              "delle scorciatoie).",
              nullptr},
             {{wayland},
              {"sway"},
              {},
              Status::needs_action,
              "Sway non offre scorciatoie alle applicazioni: aggiungi queste righe a ~/.config/sway/config e "
              "ricarica la configurazione (swaymsg reload).",
              sway_lines},
             {{wayland}, {"gnome"}, {}, Status::needs_action, gnome_extension_missing, gnome_extension_step},
             {{xwayland},
              {},
              {},
              Status::needs_action,
              "Con il backend X11 in una sessione Wayland i tasti arrivano solo mentre un'applicazione X11 "
              "ha il "
              "focus: associa questi comandi ai tasti nelle impostazioni delle scorciatoie del desktop.",
              command_lines},
             {{},
              {},
              {},
              Status::needs_action,
              "Questo desktop non offre scorciatoie alle applicazioni: associa questi comandi ai tasti nelle "
              "sue "
              "impostazioni delle scorciatoie.",
              command_lines},
         }},
        {"panels",
         "Pannelli",
         {
             {{x11, xwayland}, {}, {}, Status::works, "Si aprono al centro e prendono il focus.", nullptr},
             {{wayland},
              {},
              {offers::layer_shell},
              Status::works,
              "Si aprono in primo piano al centro e prendono il focus.",
              nullptr},
             {{wayland},
              {},
              {offers::gnome_shell_extension},
              Status::works,
              "L'estensione di brumeta per GNOME Shell li apre al centro dello schermo con il puntatore e dà "
              "loro il focus.",
              nullptr},
             {{wayland}, {"gnome"}, {}, Status::needs_action, gnome_extension_missing, gnome_extension_step},
             {{wayland},
              {},
              {},
              Status::works,
              "Si aprono come finestre normali: il desktop dà loro il focus quando le apri con una "
              "scorciatoia.",
              nullptr},
         }},
        {"clipboard_history",
         "Storico degli appunti",
         {
             {{x11}, {}, {}, Status::works, "Registra ciò che copi in ogni applicazione.", nullptr},
             {{wayland},
              {},
              {offers::data_control},
              Status::works,
              "Registra ciò che copi in ogni applicazione.",
              nullptr},
             {{xwayland},
              {},
              {},
              Status::not_possible,
              "Con il backend X11 in una sessione Wayland vede solo ciò che copiano le applicazioni X11.",
              nullptr},
             {{wayland},
              {},
              {offers::gnome_shell_extension},
              Status::works,
              "Registra ciò che copi in ogni applicazione tramite l'estensione di brumeta per GNOME Shell.",
              nullptr},
             {{wayland}, {"gnome"}, {}, Status::needs_action, gnome_extension_missing, gnome_extension_step},
             {{},
              {},
              {},
              Status::not_possible,
              "brumeta non sa ancora leggere gli appunti in una sessione Wayland su questo desktop.",
              nullptr},
         }},
        {"paste",
         "Incolla nelle altre applicazioni",
         {
             {{x11},
              {},
              {},
              Status::works,
              "Preme Ctrl+V per te nell'applicazione che ha il focus.",
              nullptr},
             {{wayland},
              {},
              {offers::remote_desktop_session},
              Status::works,
              "Preme Ctrl+V per te tramite il controllo remoto del desktop, che hai già consentito.",
              nullptr},
             {{wayland},
              {},
              {offers::virtual_keyboard},
              Status::works,
              "Preme Ctrl+V per te con una tastiera virtuale.",
              nullptr},
             {{wayland},
              {},
              {offers::gnome_shell_extension},
              Status::works,
              "Preme Ctrl+V per te con la tastiera virtuale di GNOME Shell, tramite l'estensione di brumeta.",
              nullptr},
             {{wayland},
              {},
              {offers::remote_desktop_portal, offers::remote_desktop_remembered},
              Status::works,
              "Preme Ctrl+V per te tramite il controllo remoto del desktop: il desktop ricorda il consenso "
              "che "
              "hai dato.",
              nullptr},
             {{wayland},
              {},
              {offers::remote_desktop_portal, offers::remote_desktop_each_time},
              Status::needs_action,
              "Il desktop chiede ogni volta, a ogni avvio di brumeta, se brumeta può controllare la tastiera "
              "(non offre di ricordarlo): consenti per incollare.",
              nullptr},
             {{wayland},
              {},
              {offers::remote_desktop_portal},
              Status::needs_action,
              "Alla prima incollatura il desktop chiede se brumeta può controllare la tastiera: consenti per "
              "incollare.",
              nullptr},
             {{xwayland},
              {},
              {},
              Status::not_possible,
              "Con il backend X11 in una sessione Wayland incolla solo nelle applicazioni X11.",
              nullptr},
             {{},
              {},
              {},
              Status::not_possible,
              "Il desktop non lascia premere tasti nelle altre applicazioni: il testo resta negli appunti e "
              "lo "
              "incolli tu con Ctrl+V.",
              nullptr},
         }},
        {"snippet_expansion",
         "Espansione degli snippet",
         {
             {{x11},
              {},
              {},
              Status::works,
              "Riconosce le abbreviazioni che scrivi in ogni applicazione.",
              nullptr},
             {{xwayland},
              {},
              {},
              Status::not_possible,
              "Con il backend X11 in una sessione Wayland riconosce le abbreviazioni solo nelle applicazioni "
              "X11.",
              nullptr},
             {{wayland},
              {"gnome"},
              {},
              Status::not_possible,
              "Non disponibile in questa sessione Wayland: GNOME Shell consegna i tasti direttamente alle "
              "applicazioni e non li fa vedere nemmeno alle sue estensioni, e l'espansione ne ha bisogno.",
              nullptr},
             {{wayland},
              {},
              {},
              Status::not_possible,
              "Non disponibile in questa sessione Wayland: Wayland non dà a un programma comune i tasti "
              "premuti nelle altre applicazioni, e l'espansione ne ha bisogno.",
              nullptr},
             {{},
              {},
              {},
              Status::not_possible,
              "Questo desktop non lascia leggere a un'applicazione i tasti premuti nelle altre.",
              nullptr},
         }},
        {"window_control",
         "Gestione delle finestre",
         {
             {{x11}, {}, {}, Status::works, "Sposta e ridimensiona la finestra che ha il focus.", nullptr},
             {{xwayland},
              {},
              {},
              Status::not_possible,
              "Con il backend X11 in una sessione Wayland sposta solo le finestre delle applicazioni X11.",
              nullptr},
             {{wayland},
              {},
              {offers::sway_ipc},
              Status::works,
              "Sposta e ridimensiona la finestra che ha il focus tramite l'IPC di Sway, rendendola "
              "flottante.",
              nullptr},
             {{wayland},
              {},
              {offers::kwin_scripting},
              Status::works,
              "Sposta e ridimensiona la finestra che ha il focus tramite gli script di KWin.",
              nullptr},
             {{wayland},
              {},
              {offers::gnome_shell_extension},
              Status::works,
              "Sposta e ridimensiona la finestra che ha il focus tramite l'estensione di brumeta per GNOME "
              "Shell.",
              nullptr},
             {{wayland}, {"gnome"}, {}, Status::needs_action, gnome_extension_missing, gnome_extension_step},
             {{},
              {},
              {},
              Status::not_possible,
              "brumeta non sa ancora spostare le finestre in una sessione Wayland su questo desktop.",
              nullptr},
         }},
        {"tray",
         "Icona nell'area di notifica",
         {
             {{wayland},
              {"gnome"},
              {offers::gnome_shell_extension},
              Status::works,
              "L'icona e il suo menu sono nella barra in alto di GNOME Shell, tramite l'estensione di "
              "brumeta.",
              nullptr},
             {{},
              {},
              {tray_host_feature},
              Status::works,
              "L'icona e il suo menu sono nell'area di notifica.",
              nullptr},
             {{wayland},
              {"gnome"},
              {},
              Status::needs_action,
              "Abilita l'estensione di brumeta per GNOME Shell con questo comando, poi esci dalla sessione e "
              "rientra: l'icona sarà nella barra in alto. Finché manca, le impostazioni si aprono da sole.",
              gnome_extension_step},
             {{},
              {"gnome"},
              {},
              Status::needs_action,
              "Abilita l'estensione AppIndicator di GNOME Shell (app Estensioni): finché manca, le "
              "impostazioni si "
              "aprono da sole.",
              nullptr},
             {{},
              {},
              {},
              Status::needs_action,
              "Avvia un'area di notifica che mostri le icone StatusNotifier (su Sway, per esempio, il modulo "
              "tray "
              "della barra): finché manca, le impostazioni si aprono da sole.",
              nullptr},
         }},
    };
    return table;
}

} // namespace brumeta::desktop
