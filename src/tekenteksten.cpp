// tekenteksten.cpp: the table of the pictures' texts, a row per text with both languages.
#include "tekenteksten.hpp"

#include <cassert>
#include <cstddef>

namespace {

// Turns the name of a text into the string shown in a picture, in Dutch or English. The rows lie
// in a constant array indexed by the numeric value of T, and two compile-time checks keep rows and
// names in step, so a lookup needs no search and has no failure path. kiestaal sets the one piece
// of changing state, the chosen language; tekst reads it at each call, fetches the format through
// tekstvorm and fills in its values. The language therefore has to be chosen before the first text
// is built, as strings already made stay as they are. samengevoegd is independent of the table and
// makes a list that can serve as one value.
struct tekstregel {
    // Read only by opvolgorde at compile time: the lookup goes by the row's position, so this
    // field is what proves that the position is right.
    T naam;
    // A format for tekst, not for printf: a percent sign is written %% even in a text that takes
    // no values, and a \n in it is a real line break in the result.
    const char *nl;
    // Takes the same values as nl in the same order, since tekst fills by position and does not
    // know the language. In T::netwerkbesmet the first %s is the number infected and the second
    // the total, in both languages; a translation that needs another word order has to be
    // reworded, not reordered.
    const char *en;
};

// One row per text, in the order of T, so that a text and its translation stand together.
constexpr tekstregel TEKSTEN[] = {
    {T::verloop, "Gemiddelde uitbraakgrootte per contactniveau (%s personen)",
     "Mean outbreak size per contact level (%s persons)"},
    {T::as_niveau, "contactniveau [%%]", "contact level [%%]"},
    {T::as_gemiddelde, "gemiddelde uitbraakgrootte [personen]", "mean outbreak size [persons]"},
    {T::netwerk, "De uitbraak in het netwerk van contactniveau 100",
     "The outbreak in the network of contact level 100"},
    {T::netwerkbesmet, "%s van de %s personen besmet, met hun directe contacten",
     "%s of the %s persons infected, with their direct contacts"},
    {T::besmet, "besmet", "infected"},
    {T::generatie, "generatie %s", "generation %s"},
    {T::eerstegeval, "eerste geval", "first case"},
    {T::generatiekleur,
     "Besmetten gekleurd naar generatie: stappen vanaf het eerste geval, persoon %s.",
     "The infected coloured by generation: steps from the first case, person %s."},
    {T::gezond, "niet besmet, contact van een besmette",
     "not infected, contact of an infected person"},
    {T::weggelaten, "Weggelaten: %s personen en %s contacten die de uitbraak niet raken.",
     "Left out: %s persons and %s contacts that do not touch the outbreak."},
    {T::run, "1 run", "1 run"},
    {T::runs, "%s runs", "%s runs"},
    {T::perkans, " per kans", " per chance"},
    {T::gat, " (1 seconde ertussen ontbreekt)", " (1 second missing between them)"},
    {T::gaten, " (%s seconden ertussen ontbreken)", " (%s seconds missing between them)"},
    {T::opnetwerk, " op %s (%s personen)", " on %s (%s persons)"},
    {T::oppersonen, " van %s personen", " of %s persons"},
    {T::gevallen, ", %s eerste gevallen", ", %s first cases"},
    {T::tot, "tot", "to"},
    {T::seconde, "seconde %s", "second %s"},
    {T::kansmodel, "besmettingskans %s %% (die van het model)",
     "infection chance %s %% (the model's own)"},
    {T::kans, "besmettingskans %s %%", "infection chance %s %%"},
    {T::kansdichtst,
     "besmettingskans %s %% (de reeks heeft geen %s; getoond: de kans die er het dichtst bij "
     "ligt)",
     "infection chance %s %% (the series has no %s; shown: the nearest chance it has)"},
    {T::noot, "Reeks van %s; reeks en verdeling bij %s",
     "Series of %s; series and distribution at %s"},
    {T::reeks, "Reeks van %s", "Series of %s"},
    {T::as_behouden, "contacten behouden na het dunnen [%%]", "contacts kept after thinning [%%]"},
    {T::as_contactniveau, "contactniveau", "contact level"},
    {T::paneel_gemiddelde, "Gemiddelde uitbraakgrootte (over alle eerste gevallen)",
     "Mean outbreak size (over all first cases)"},
    {T::spreiding, "10-90 %% van de runs", "10-90 %% of the runs"},
    {T::band, "95 %%-betrouwbaarheidsband van het gemiddelde", "95 %% confidence band of the mean"},
    {T::gemiddelde, "gemiddelde", "mean"},
    {T::eenrun, "Met 1 run is er geen spreiding en geen betrouwbaarheidsband.",
     "With 1 run there is no spread and no confidence band."},
    {T::smal, "breedste 95 %%-band: ± %s %s", "widest 95 %% band: ± %s %s"},
    {T::personen, "personen", "persons"},
    {T::punten, "procentpunt", "percentage points"},
    {T::paneel_kans, "Kans dat een eerste geval een grote uitbraak (%s of meer besmet) begint",
     "Chance that one first case starts a large outbreak (%s or more infected)"},
    {T::as_kans, "kans [%%]", "chance [%%]"},
    {T::kanslijn, "kans", "chance"},
    {T::wilson, "95 %%-band (Wilson)", "95 %% band (Wilson)"},
    {T::theorie, "theorie", "theory"},
    {T::paneel_grootte, "Gemiddelde grootte van die grote uitbraken",
     "Mean size of those large outbreaks"},
    {T::as_grootte, "grootte [personen]", "size [persons]"},
    {T::grootte, "gemiddelde grootte", "mean size"},
    {T::grootteband, "95 %%-band", "95 %% band"},
    {T::geengrootte, "Bij deze kans geen grote uitbraken: er is geen grootte om te tonen.",
     "No large outbreaks at this chance: there is no size to show."},
    {T::verdeling, "Hoe groot de uitbraken worden: reeks van %s",
     "How large outbreaks become: series of %s"},
    {T::as_uitbraak, "uitbraakgrootte [besmette personen]", "outbreak size [infected persons]"},
    {T::verdelingnoot,
     "Per grootte het aandeel van de eerste gevallen met een uitbraak van precies die grootte "
     "(gemiddeld over een klasse van groottes).\nNiet getekend: grootte 0, het eerste geval raakt "
     "zelf niet besmet (%s %% per niveau).",
     "For each size, the share of first cases whose outbreak had exactly that size (averaged "
     "over a class of sizes).\nNot drawn: size 0, the first case itself not infected (%s %% per "
     "level)."},
    {T::as_klein, "kleine uitbraken: doven uit (logaritmische as)",
     "small outbreaks: they die out (log axis)"},
    {T::as_aandeel, "aandeel van de eerste gevallen per grootte [%%]",
     "share of first cases per size [%%]"},
    {T::as_groot, "grote uitbraken (%s of meer besmet): nemen de vlucht (lineaire as)",
     "large outbreaks (%s or more infected): they take off (linear axis)"},
    {T::grens, "grens: %s besmet", "cut: %s infected"},
    {T::niveau, "niveau %s (%s %% van de contacten): %s %% klein, %s %% groot",
     "level %s (%s %% of the contacts): %s %% small, %s %% large"},
    {T::geenuitbraak, "Bij deze kans besmette geen eerste geval iemand: geen uitbraak om te tonen.",
     "At this chance no first case infected anyone: no outbreak to show."},
    {T::geenkleine, "Geen kleine uitbraken:\nbij een grens van 1\nis elke uitbraak groot.",
     "No small outbreaks:\nat a cut of 1\nevery outbreak is large."},
    {T::geengroteuitbraak, "Geen grote uitbraken\n(%s of meer besmet)\nbij deze niveaus.",
     "No large outbreaks\n(%s or more infected)\nat these levels."},
    {T::kaart, "Waar grote uitbraken zeldzaam worden: reeks van %s",
     "Where large outbreaks become rare: series of %s"},
    {T::kaartonder,
     "onder de kritieke kans worden grote uitbraken (%s of meer besmet) zeldzaam, niet onmogelijk",
     "below the critical chance large outbreaks (%s or more infected) become rare, not impossible"},
    {T::as_besmettingskans, "besmettingskans [%%]", "infection chance [%%]"},
    {T::as_kleur, "kans op een grote uitbraak (%s of meer) per eerste geval [%%, log]",
     "chance of a large outbreak (%s or more) per first case [%%, log]"},
    {T::kritiek, "kritieke kans per niveau", "critical chance per level"},
    {T::kritiekband, "95 %%-interval van de kritieke kans (breedste: ± %s)",
     "95 %% interval of the critical chance (widest: ± %s)"},
    {T::kritiektheorie, "kritieke kans volgens de theorie", "critical chance by theory"},
    {T::model, "kans van het model: %s %%", "the model's chance: %s %%"},
    {T::modelbuiten, "(de kans van het model, %s %%, ligt buiten de reeks)",
     "(the model's chance, %s %%, lies outside the series)"},
    {T::buiten,
     "Niveau %s: de kritieke kans ligt niet binnen de kansen van de reeks (NA): daar zijn de "
     "kleine uitbraken het grootst op de rand van het rooster.",
     "Level %s: the critical chance lies outside the series' chances (NA): there the small "
     "outbreaks are largest on the grid's edge."},
    {T::geenkritiek,
     "Geen kritieke kans binnen de kansen van de reeks (%s %%):\nop elk niveau zijn de kleine "
     "uitbraken het grootst op de rand van het rooster.\nEen rooster met kansen aan weerszijden "
     "van de kritieke kans vindt haar.",
     "No critical chance within the series' chances (%s %%):\nat every level the small outbreaks "
     "are largest on the grid's edge.\nA grid with chances on both sides of the critical chance "
     "finds it."},
    {T::theorieonder, "Volgens de theorie ligt de kritieke kans onder die kansen: %s tot %s %%.",
     "By theory the critical chance lies below those chances: %s to %s %%."},
    {T::theorieboven, "Volgens de theorie ligt de kritieke kans boven die kansen: %s tot %s %%.",
     "By theory the critical chance lies above those chances: %s to %s %%."},
    {T::voetrun, "getekend met brasmolint-teken %s; een run van brasmolint noteert geen herkomst",
     "drawn by brasmolint-teken %s; a run of brasmolint records no origin"},
    {T::voetonbekend, "getekend met brasmolint-teken %s; herkomst onbekend (%s)",
     "drawn by brasmolint-teken %s; origin unknown (%s)"},
    {T::geenrecord, "geen %s", "no %s"},
    {T::voet, "%s %s, modelversie %s, seconden %s-%s (%s%s), rand %s %s",
     "%s %s, model version %s, seconds %s-%s (%s%s), rand %s %s"},
    {T::voetdeels, ", %s van onbekende herkomst", ", %s of unknown origin"},
    {T::onbekend, "onbekend", "unknown"},
    {T::generaties, "Het verloop van een grote uitbraak per generatie",
     "The course of a large outbreak by generation"},
    {T::generatiesgrens, "Het verloop van een grote uitbraak (%s of meer besmet) per generatie",
     "The course of a large outbreak (%s or more infected) by generation"},
    {T::generatieuitleg, "generatie: stappen vanaf het eerste geval langs besmette personen",
     "generation: steps from the first case along infected persons"},
    {T::as_generatie, "generatie (het eerste geval is generatie 0)",
     "generation (the first case is generation 0)"},
    {T::as_nieuw, "nieuw besmet in die generatie, gemiddeld per grote uitbraak [personen]",
     "newly infected in that generation, mean per large outbreak [persons]"},
    {T::generatieniveau, "niveau %s (%s %% van de contacten): piek in generatie %s",
     "level %s (%s %% of the contacts): peak in generation %s"},
    {T::vroegegroei, "theorie, vroege groei van elke uitbraak: T <k> R^{g-1}",
     "theory, early growth of any outbreak: T <k> R^{g-1}"},
    {T::geengroot, "Niveau %s: geen grote uitbraken.", "Level %s: no large outbreaks."},
    {T::rtitel, "Het reproductiegetal R: reeks van %s", "The reproduction number R: series of %s"},
    {T::ronder, "onder R = 1 doven uitbraken uit", "below R = 1 outbreaks die out"},
    {T::as_r, "R: besmet door een geval [personen]", "R: infected by one case [persons]"},
    {T::r0, "R0 = %s in de banner van brasmolint (rekent nergens mee)",
     "R0 = %s in brasmolint's banner (enters no computation)"},
    {T::rgemeten, "R gemeten: generatie 2 per geval van generatie 1",
     "R measured: generation 2 per case of generation 1"},
    {T::rtheorie, "R volgens de theorie: T (<k^2> - <k>) / <k>",
     "R by theory: T (<k^2> - <k>) / <k>"},
    {T::geenr, "Bij deze kans is R niet te meten: geen eerste geval besmette iemand.",
     "At this chance R cannot be measured: no first case infected anyone."},
    {T::beperking, "Beperkingen naast elkaar: reeks van %s",
     "Restriction strategies side by side: series of %s"},
    {T::beperkingonder,
     "per seconde dunt elke beperking hetzelfde netwerk uit tot hetzelfde deel behouden contacten",
     "each second every strategy thins the same network to the same share of contacts kept"},
    {T::wandeling, "wandeling (de sweep van het model, bij het deel dat zij behield)",
     "wandeling (the model's own sweep, at the share it kept)"},
    {T::willekeurig, "willekeurig", "willekeurig (random contacts go)"},
    {T::plafond, "plafond (de drukste verliezen eerst)", "plafond (the busiest lose first)"},
    {T::hechtst, "hechtst (de meest ingebedde contacten blijven)",
     "hechtst (the most embedded contacts stay)"},
    {T::drukst, "drukst (de drukste personen gaan eruit)", "drukst (the busiest persons go out)"},
    {T::theoriegestippeld, "theorie (gestippeld, in de kleur van de beperking)",
     "theory (dotted, in the strategy's colour)"},
    {T::kritiekdeel, "kritiek deel behouden, met 95 %%-interval",
     "critical share kept, with 95 %% interval"},
    {T::kritiekdeeltheorie, "kritiek deel volgens de theorie (R = 1)",
     "critical share by theory (R = 1)"},
    {T::paneel_verschil,
     "Gepaard verschil met willekeurig: de kans op een grote uitbraak min die van willekeurig",
     "Paired difference from random: the chance of a large outbreak minus random's"},
    {T::as_verschil, "verschil [procentpunt]", "difference [percentage points]"},
    {T::verschilband, "95 %%-band van het verschil over de seconden",
     "95 %% band of the difference over the seconds"},
    {T::nulverschil, "0: zo goed als willekeurig", "0: as good as random"},
    {T::geenverschil, "Zonder willekeurig is er geen gepaard verschil om te tonen.",
     "Without random (willekeurig) there is no paired difference to show."},
    {T::eindig, "De kritieke kans tegen het aantal personen: %s",
     "The critical chance against the population: %s"},
    {T::eindigbeide, "het netwerk van het model, herschikt en niet",
     "the model's network, rewired and not"},
    {T::eindigmodel, "het netwerk van het model", "the model's network"},
    {T::eindigherschikt, "het netwerk van het model, herschikt", "the model's network, rewired"},
    {T::eindiguitleg,
     "herschikt (--herschik): elke persoon houdt zijn aantal contacten, de clustering van buren "
     "verdwijnt",
     "rewired (--herschik): every person keeps its number of contacts, the clustering of "
     "neighbours goes"},
    {T::eindigonder, "%s; grote uitbraken vanaf %s besmet; %s runs per kans",
     "%s; large outbreaks from %s infected; %s runs per chance"},
    {T::perpersoon, "besmetting per persoon (die van het model)",
     "passed on per person (the model's)"},
    {T::percontact, "besmetting per contact (--overdracht contact)",
     "passed on per contact (--overdracht contact)"},
    {T::eindigpuntmodel, "niveau %s: het model", "level %s: the model"},
    {T::eindigpuntherschikt, "niveau %s: herschikt", "level %s: rewired"},
    {T::eindigtheorie, "niveau %s: theorie", "level %s: theory"},
    {T::eindigbuiten, "Niet getekend: geen kritieke kans binnen de kansen van de reeks (NA) op %s.",
     "Not drawn: no critical chance within the series' chances (NA) for %s."},
    {T::eindigbuitenpunt, "niveau %s bij %s personen%s", "level %s with %s persons%s"},
    {T::herschiktkort, ", herschikt", ", rewired"},
    {T::eindigleeg,
     "Geen kritieke kans om te tekenen, ook niet volgens de theorie:\nop deze niveaus neemt bij "
     "geen kans een uitbraak de vlucht.",
     "No critical chance to draw, not even by theory:\nat these levels no chance lets an outbreak "
     "take off."},
    {T::as_personen, "personen (logaritmische as)", "persons (log axis)"},
    {T::as_kritiek, "kritieke kans [%%]", "critical chance [%%]"},
    {T::eindigvoet, "%s, modelversie %s, rand %s; %s reeksen van %s seconden",
     "%s, model version %s, rand %s; %s series of %s seconds"},
    {T::eindignoot, "Eindige grootte uit %s reeksen van %s tot %s personen; niveaus %s",
     "Finite size from %s series of %s to %s persons; levels %s"},
    {T::duizendteken, ".", ","},
};
// T numbers its names from 0 and aantal stands last, so its value equals the number of names
// before it. A new text goes before aantal in the enum; a name put after it would not be counted
// here.
constexpr size_t AANTALTEKSTEN = static_cast<size_t>(T::aantal);
// Catches a name added to T without a row, or a row without a name. The division counts the rows
// because TEKSTEN is an array whose length follows from its initializer. Equal counts alone do not
// show that each row is in its place; that is left to opvolgorde.
static_assert(sizeof TEKSTEN / sizeof TEKSTEN[0] == AANTALTEKSTEN, "a row for every text");

// Compares each row's own name, as a number, with its index, and stops at the first that differs.
// With T::as_niveau, value 1, in row 0 it returns false at i = 0. It is constexpr so that the
// static_assert below can run it during compilation, which costs the program nothing at run time.
constexpr bool opvolgorde() {
    // The bound is the count taken from T, not the size of the array; the assertion on the number
    // of rows makes the two equal, so the index stays inside the table.
    for (size_t i = 0; i < AANTALTEKSTEN; i++)
        if (static_cast<size_t>(TEKSTEN[i].naam) != i)
            return false;
    // Reached only when every row matched. Together with the equal counts this means that each
    // name has exactly one row, so a duplicate or a swapped pair cannot get through.
    return true;
}
// Without this check two swapped rows would still compile, and the pictures would show each text
// in the place of the other. When it fails, move the row to the position its name has in T.
static_assert(opvolgorde(), "the rows stand in the order of T, so that a text is found by it");

// Shared by every call of tekst in the program and visible only in this source file, so kiestaal
// is the one way to change it. It is a plain variable without a lock: choose the language before
// any other thread builds texts.
taal gekozen = taal::nl;

} // namespace

// Affects later calls of tekst only. Calling it halfway through a picture would mix the languages,
// since the strings already joined to the script keep theirs.
void kiestaal(taal t) {
    gekozen = t;
}

// Takes the language as an argument and leaves the chosen one alone, so both languages of a row
// can be compared without calling kiestaal. The result is the raw format, with %s and %% still in
// it, and points to a string literal: it stays valid for the whole run and must not be freed.
const char *tekstvorm(T t, taal l) {
    // The cast is the whole lookup: T::verloop is 0 and gives the first row. T::aantal is a count
    // and not a text, so it must not be passed; its index lies one past the last row.
    const tekstregel &r = TEKSTEN[static_cast<size_t>(t)];
    // Every value other than nl gives English, so a third language needs a field in tekstregel as
    // well as a choice here.
    return l == taal::nl ? r.nl : r.en;
}

// Walks the format once from left to right and copies it, replacing %% and %s on the way. For
// T::kans in English, "infection chance %s %%" with the value "12" becomes "infection chance 12
// %". The values are strings already, so rounding and decimals are the caller's choice. Nothing is
// quoted for gnuplot here; verdelingbeeld, for one, passes its titles through gnuplottekst
// afterwards.
std::string tekst(T t, std::initializer_list<std::string> waarden) {
    const char *vorm = tekstvorm(t, gekozen);
    std::string uit;
    // Points to the next value not yet used. With the default empty list begin() equals end(), so
    // a text without %s passes both assertions. The list lives as long as the call, which is long
    // enough because the values are copied into uit.
    const std::string *volgende = waarden.begin();
    // Only the format is scanned, never the result, so a % inside a value is copied as it is and
    // cannot be taken for a placeholder.
    for (const char *p = vorm; *p != '\0'; p++) {
        // Looking at p[1] stays within the string: p[0] is not the terminator here, so p[1] is at
        // worst the terminator itself. Because the pair is consumed whole, "%%s" gives "%s" as
        // plain text and takes no value.
        if (p[0] == '%' && p[1] == '%') {
            uit += '%';
            // Skips the second character of the pair; the loop's own step then moves past the
            // first. Without it the second % would be read again as the possible start of another
            // pair.
            p++;
        } else if (p[0] == '%' && p[1] == 's') {
            // The caller must supply a value for every %s. This is checked only in builds without
            // NDEBUG, so a text that gains a placeholder needs all its calls changed along with
            // it.
            assert(volgende != waarden.end());
            // Appends the current value and then moves to the next, so adjacent placeholders work
            // too: the "(%s%s)" in T::voet takes two separate values with nothing between them.
            uit += *volgende++;
            p++;
        } else {
            // Copies byte by byte. That keeps a multibyte character such as ± whole, because in
            // UTF-8 none of its bytes can equal '%'. A % followed by anything other than % or s
            // also ends up here and is kept as it stands.
            uit += *p;
        }
    }
    // The opposite check: a value left over means that the caller and the format disagree, and
    // without it that value would silently be missing from the picture.
    assert(volgende == waarden.end());
    return uit;
}

// Builds the list in one pass, and its result can fill a single %s of a text. {"10", "40", "70"}
// with ", " gives "10, 40, 70"; one part comes back without a separator and an empty vector gives
// an empty string. Empty parts are not skipped, so they still get their separators.
std::string samengevoegd(const std::vector<std::string> &delen, const std::string &tussen) {
    std::string uit;
    // The separator goes before each part except the first, which leaves none at the end and needs
    // no special case for the last part.
    for (size_t i = 0; i < delen.size(); i++)
        uit += (i > 0 ? tussen : "") + delen[i];
    return uit;
}
