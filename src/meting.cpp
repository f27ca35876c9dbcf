// meting.cpp: measuring a run's sweep for a series of runs.
#include "meting.hpp"

#include <cassert>
#include <cstring>

#include "besmetting.hpp"
#include "generator.hpp"
#include "herschikken.hpp"

int32_t grootgrens = GROOTGRENS;
int32_t reekspersonen = PERSONEN;
int32_t reeksgevallen = PERSONEN;
int32_t reeksgraad = MAXCONTACTEN;

rooster eigenrooster() {
    rooster r{};
    r.kansen[0] = BESMETGRENS;
    r.aantalkansen = 1;
    for (int32_t k = 0; k < 10; k++)
        r.niveaus[k] = 10 * (k + 1);
    r.aantalniveaus = 10;
    return r;
}

void telgroot(int64_t *groot, int64_t *som) {
    *groot = 0;
    *som = 0;
    for (int32_t n : grootte)
        if (n >= grootgrens) {
            ++*groot;
            *som += n;
        }
}

namespace {

// Each person's number of contacts in n counted into u->graden, up to the busiest, and the sum
// of their squares into u->m.graadkwadraat.
void telgraden(const netwerk &n, niveauuitslag *u) {
    u->graden.assign(hoogstegraad(n) + 1, 0);
    u->m.graadkwadraat = 0;
    for (const rijkop &r : n.rijen) {
        u->graden[r.aantal]++;
        u->m.graadkwadraat += int64_t{r.aantal} * r.aantal;
    }
}

// Drops the 0s at the end of v.
void kort(std::vector<int64_t> *v) {
    while (!v->empty() && v->back() == 0)
        v->pop_back();
}

// Appends the n bytes at p to buf.
void voeg(std::string *buf, const void *p, size_t n) {
    buf->append(static_cast<const char *>(p), n);
}

// Appends table v: its length, the number of places that are not 0, and each such place with
// its value.
void pakin(const std::vector<int64_t> &v, std::string *buf) {
    uint64_t lengte = v.size(), gevuld = 0;
    for (int64_t x : v)
        gevuld += x != 0;
    voeg(buf, &lengte, sizeof lengte);
    voeg(buf, &gevuld, sizeof gevuld);
    for (uint64_t i = 0; i < lengte; i++)
        if (v[i] != 0) {
            voeg(buf, &i, sizeof i);
            voeg(buf, &v[i], sizeof v[i]);
        }
}

// Takes n bytes from *p, up to eind, into q; false when fewer are left.
bool neem(const char **p, const char *eind, void *q, size_t n) {
    if (static_cast<size_t>(eind - *p) < n)
        return false;
    std::memcpy(q, *p, n);
    *p += n;
    return true;
}

// Reads a table packed by pakin into v; false when it is not one.
bool pakuit(const char **p, const char *eind, std::vector<int64_t> *v) {
    uint64_t lengte = 0, gevuld = 0;
    // A table longer than the bytes that follow could hold is no table: a length from a broken
    // stream must not allocate without end.
    if (!neem(p, eind, &lengte, sizeof lengte) || !neem(p, eind, &gevuld, sizeof gevuld) ||
        gevuld > lengte || gevuld > static_cast<uint64_t>(eind - *p) / 16 ||
        lengte > static_cast<uint64_t>(MAXPERSONEN) + 1)
        return false;
    v->assign(lengte, 0);
    for (uint64_t k = 0; k < gevuld; k++) {
        uint64_t i = 0;
        int64_t x = 0;
        if (!neem(p, eind, &i, sizeof i) || !neem(p, eind, &x, sizeof x) || i >= lengte)
            return false;
        (*v)[i] = x;
    }
    return true;
}

} // namespace

void pakin(const niveauuitslag &u, std::string *buf) {
    voeg(buf, &u.m, sizeof u.m);
    for (const std::vector<int64_t> *v : {&u.verdeling, &u.graden, &u.generaties,
                                          &u.grootgeneraties})
        pakin(*v, buf);
}

const char *pakuit(const char *p, const char *eind, niveauuitslag *u) {
    if (!neem(&p, eind, &u->m, sizeof u->m))
        return nullptr;
    for (std::vector<int64_t> *v : {&u->verdeling, &u->graden, &u->generaties,
                                    &u->grootgeneraties})
        if (!pakuit(&p, eind, v))
            return nullptr;
    return p;
}

bestandsnetwerk *reeksnetwerk;
int32_t reeksherschik;
overdracht reeksoverdracht = overdracht::persoon;

namespace {

// Makes level niveau's network of the row in n: thinned, and with reeksherschik rewired; notes
// the contacts built in m and draws the first cases (trekgevallen) into *eerstegevallen.
// Returns the source of the outbreaks' draws: the model's rand() on
// its own network passed on per person, the generator of its own otherwise. The model's
// network rewired, or passed on per contact, takes the generator of its own too, after the
// model's outbreaks on the network as thinned took their rand() draws: the next level is then
// built from the draws it is built from without either, and has the same contacts.
const trekbron &niveaunetwerk(int64_t seconde, int32_t kans, int32_t niveau, netwerk *n, meting *m,
                              const int32_t **eerstegevallen) {
    static std::vector<contact> over;
    int32_t aantalpersonen = 0;
    if (reeksnetwerk != nullptr) {
        const bestandsnetwerk &b = *reeksnetwerk;
        netwerk_dun(b.vol, b.contacten.data(), niveau, eigentrek, &over);
        m->gebouwd = b.vol.contacten;
        aantalpersonen = b.vol.personen;
    } else {
        initgraaf();
        verbind();
        m->gebouwd = aantalcontacten();
        reduceer(niveau);
        netwerk_vangraaf(n);
        aantalpersonen = n->personen;
    }
    *eerstegevallen = trekgevallen(aantalpersonen);
    if (reeksnetwerk == nullptr && !reeksherschik && reeksoverdracht == overdracht::persoon)
        return RANDBRON;
    if (reeksnetwerk == nullptr) {
        veeg(*n, *eerstegevallen, reeksgevallen, RANDBRON, nullptr, nullptr, 0);
        if (!reeksherschik)
            return EIGENBRON;
        netwerk_contacten(*n, &over);
    }
    if (reeksherschik)
        herschik(&over, seconde, kans, niveau);
    netwerk_vancontacten(n, aantalpersonen, over.data(), static_cast<int64_t>(over.size()));
    return EIGENBRON;
}

} // namespace

const int32_t *trekgevallen(int32_t personen) {
    static std::vector<int32_t> gevallen;
    if (reeksgevallen >= personen)
        return nullptr;
    eigensteekproef(personen, reeksgevallen, &gevallen);
    return gevallen.data();
}

void meetnetwerk(const netwerk &n, const trekbron &bron, const int32_t *eerstegevallen,
                 niveauuitslag *u) {
    meting &m = u->m;
    m.over = n.contacten;
    telgraden(n, u);
    m.driehoeken = driehoeken(n);
    u->generaties.clear();
    u->grootgeneraties.clear();
    m.besmetsom = veeg(n, eerstegevallen, reeksgevallen, bron, &u->generaties,
                       &u->grootgeneraties, grootgrens, reeksoverdracht);
    m.besmet = gemiddelde(m.besmetsom, reeksgevallen);
    u->grootgeneraties.resize(u->generaties.size());
    telgroot(&m.groot, &m.grootsom);
    u->verdeling.assign(static_cast<size_t>(n.personen) + 1, 0);
    for (int32_t g : grootte)
        u->verdeling[g]++;
    kort(&u->verdeling);
    m.eerstebesmet = reeksgevallen - u->verdeling[0];
    // Generations 1 and 2 exist once an outbreak reached that far.
    m.generatie1 = u->generaties.size() > 1 ? u->generaties[1] : 0;
    m.generatie2 = u->generaties.size() > 2 ? u->generaties[2] : 0;
}

void meetrun(int64_t seconde, int32_t kans, const int32_t *niveaus, int32_t aantal,
             niveauuitslag *u) {
    assert(aantal <= MAXNIVEAUS && (reeksnetwerk != nullptr || eerste != nullptr));
    assert(reeksgevallen <= reekspersonen);
    // The store works out its infection bits when it takes results ahead: the chance goes
    // first, then the seeding empties the store.
    kansgrens = kans;
    // brasmolint seeds with the clock's seconds cut to the generator's unsigned seed.
    zaai(static_cast<unsigned>(seconde));
    static netwerk n;
    for (int32_t k = 0; k < aantal; k++) {
        meting &m = u[k].m;
        // What the model does not do draws from a generator of its own, seeded from the row.
        eigenzaai(seconde, kans, niveaus[k]);
        const int32_t *eerstegevallen = nullptr;
        const trekbron &bron = niveaunetwerk(seconde, kans, niveaus[k], &n, &m, &eerstegevallen);
        meetnetwerk(n, bron, eerstegevallen, &u[k]);
    }
}
