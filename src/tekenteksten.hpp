// tekenteksten.hpp: every text of brasmolint-teken's pictures, in Dutch and in English.
#ifndef TEKENTEKSTEN_HPP
#define TEKENTEKSTEN_HPP

#include <initializer_list>
#include <string>
#include <vector>

// The languages of the pictures (--taal).
enum class taal { nl, en };

// A title, axis, key or note of the pictures, by name. Each is a format whose %s are filled in
// order and whose %% is a literal %.
enum class T {
    verloop,
    as_niveau,
    as_gemiddelde,
    netwerk,
    netwerkbesmet,
    besmet,
    generatie,
    eerstegeval,
    generatiekleur,
    gezond,
    weggelaten,
    run,
    runs,
    perkans,
    gat,
    gaten,
    opnetwerk,
    oppersonen,
    gevallen,
    tot,
    seconde,
    kansmodel,
    kans,
    kansdichtst,
    noot,
    reeks,
    as_behouden,
    as_contactniveau,
    paneel_gemiddelde,
    spreiding,
    band,
    gemiddelde,
    eenrun,
    smal,
    personen,
    punten,
    paneel_kans,
    as_kans,
    kanslijn,
    wilson,
    theorie,
    paneel_grootte,
    as_grootte,
    grootte,
    grootteband,
    geengrootte,
    verdeling,
    as_uitbraak,
    verdelingnoot,
    as_klein,
    as_aandeel,
    as_groot,
    grens,
    niveau,
    geenuitbraak,
    geenkleine,
    geengroteuitbraak,
    kaart,
    kaartonder,
    as_besmettingskans,
    as_kleur,
    kritiek,
    kritiekband,
    kritiektheorie,
    model,
    modelbuiten,
    buiten,
    geenkritiek,
    theorieonder,
    theorieboven,
    voetrun,
    voetonbekend,
    geenrecord,
    voet,
    voetdeels,
    onbekend,
    generaties,
    generatiesgrens,
    generatieuitleg,
    as_generatie,
    as_nieuw,
    generatieniveau,
    vroegegroei,
    geengroot,
    rtitel,
    ronder,
    as_r,
    r0,
    rgemeten,
    rtheorie,
    geenr,
    beperking,
    beperkingonder,
    wandeling, // the strategies' names, in the order of their numbers (beperking.hpp)
    willekeurig,
    plafond,
    hechtst,
    drukst,
    theoriegestippeld,
    kritiekdeel,
    kritiekdeeltheorie,
    paneel_verschil,
    as_verschil,
    verschilband,
    nulverschil,
    geenverschil,
    eindig, // the picture of critical chances against the population
    eindigbeide,
    eindigmodel,
    eindigherschikt,
    eindiguitleg,
    eindigonder,
    perpersoon,
    percontact,
    eindigpuntmodel,
    eindigpuntherschikt,
    eindigtheorie,
    eindigbuiten,
    eindigbuitenpunt,
    herschiktkort,
    eindigleeg,
    as_personen,
    as_kritiek,
    eindigvoet,
    eindignoot,
    duizendteken,
    aantal // not a text: how many there are
};

// Chooses the language of every text from here on; Dutch until called.
void kiestaal(taal t);

// Text t in the chosen language, its %s filled in by waarden, as many as it has.
std::string tekst(T t, std::initializer_list<std::string> waarden = {});

// The texts delen one after the other, tussen between each two: a list in a text.
std::string samengevoegd(const std::vector<std::string> &delen, const std::string &tussen);

// The format of text t in language l as the table holds it, for the tests of the table.
const char *tekstvorm(T t, taal l);

#endif
