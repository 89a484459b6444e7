#!/usr/bin/env python3
"""Writes content/assets/data/NamesM.txt and NamesF.txt: the entrants' name
pools, 50 full names of each sex for each of our seven nations, each nation
with its own syllables. Deterministic: the same script writes the same files.
No first name of the inspector's family (Hana, Vojta and his full name
Vojtěch, Ludmila, Bořek, Květa: content/STORY.md) is dealt to a stranger.

    python3 tools/namegen/namegen.py content/assets/data
"""
import random
import sys

# Per nation: male first names, female first names, last names (male form),
# and how a woman's last name is made from the man's.
NATIONS = {
    # Velmora: the home republic, river valleys and factory towns.
    "Velmora": (
        "Tomáš Radek Jiří Oldřich Vilém Radim Lubor Dušan Kamil Ondřej Zdeněk Milan Čestmír Stanislav Lukáš Přemek Hynek Matěj Svatopluk Bohdan",
        "Věra Jarmila Zdeňka Drahomíra Radka Milena Božena Irena Dagmar Alžběta Vlasta Ivana Libuše Jitka Marta Šárka Olga Renáta Soňa Blanka",
        "Hrubec Dvorník Kolář Vaněk Strnad Novák Brázda Šimek Pokorný Holub Krejčí Vlček Mrázek Sýkora Beneš Kadlec Dolejš Havel Říha Tichý Vrba Zelenka Kubíček Štěpánek Malík",
        "velmora",
    ),
    # Yelvaria: rich, across the river.
    "Yelvaria": (
        "Aurélien Bastien Cyprien Lucien Gaspard Thibault Émile Octave Rémi Félix Anselme Léandre Corentin Mathéo Valère Honoré Jules Armand Sylvain Evrard",
        "Amélie Bérénice Céleste Élodie Ysaline Margaux Océane Léonie Héloïse Clémence Sabine Noémie Lucille Aurore Mélisande Inès Solène Rosalie Joséphine Adèle",
        "Montclair Delavigne Beaumarché Lisandre Carrère Duvallon Fontenoy Laurier Mirevaux Roussel Châtelain Vasseur Delorme Belfort Aubrac Sévigny Thibodeau Marchand Orlac Valmont Quérel Lenôtre Brissac Dufresne Mérault",
        "same",
    ),
    # Ostrelund: northern, timber and fisheries, formal and proud.
    "Ostrelund": (
        "Håkon Sigurd Eirik Torbjørn Leif Ragnar Ansgar Birger Gunnar Ørjan Halvard Stig Ulf Magnus Tore Jarle Åsmund Kjell Arvid Njål",
        "Ingrid Solveig Astrid Sigrid Ragnhild Tove Liv Åse Gunhild Ylva Maren Dagny Kari Runa Hedda Brynja Eldrid Torunn Signe Ronja",
        "Skelvik Tarnberg Norrhaug Østby Brannvoll Lindqvist Fjellstad Håkonsen Strømme Bergsland Sørvik Nyholm Ålstad Kvarme Dahlgren Myrvold Eklund Haraldsen Sandnes Vikström Tjønn Rødseth Ulvang Grønli Kjærvik",
        "same",
    ),
    # Sarvonne: southern, wine and old aristocracy.
    "Sarvonne": (
        "Raimon Estève Aurèl Bertran Guilhèm Peyre Arnaut Jausèp Fèlix Mathieu Benezet Amadieu Cristòl Laurenç Sicard Olivièr Tòni Gaston Nadal Isarn",
        "Alienòr Maëlle Azalaïs Ermessenda Clarmonda Beatritz Nadèja Floreta Garsenda Mirèio Loïsa Estela Margarida Sèrena Auda Rosina Valèria Joana Esclarmonda Bruna",
        "Valcenne Marsolac Castelbon Vilanòva Rocaforte Montbrun Sarrasin Esparbès Fontvieille Lavalette Cadenet Aubrespy Belcaire Monteilh Durfort Pradal Rascassa Sèrvian Gaujac Lautrec Caumont Barbaste Mirepeix Andorran Sabran",
        "same",
    ),
    # Bolvenia: mountains, mines, a recent civil war.
    "Bolvenia": (
        "Dragan Velimir Zoran Branko Goran Miloš Radovan Stojan Bojan Dušan Nikola Predrag Vuk Živko Ratko Slobodan Tihomir Božidar Ljubo Đorđe",
        "Vesna Jelena Snežana Mirjana Dragana Ljiljana Zorica Biljana Milica Radmila Branka Desanka Gordana Ivanka Slavica Živana Jasna Nevena Dobrila Stana",
        "Kovačević Drašković Zelković Brankić Petrović Vukotić Stanić Mrkonjić Polvenić Jakšić Radić Simić Obradović Kostić Lazić Marjanović Tadić Ćosić Vujić Ristić Pavlić Đurić Bašić Milić Šarac",
        "same",
    ),
    # Quenna: a trading city-state with many foreign workers.
    "Quenna": (
        "Ambrose Tobias Quentin Barnaby Osric Desmond Jasper Fenwick Rowan Silas Marlow Everett Caspian Thaddeus Linus Corwin Ellis Percival Hollis Dorian",
        "Rosamund Tamsin Wren Isolde Marigold Philippa Delphine Juniper Briony Hester Clementine Odette Lark Verity Sabra Imogen Tilda Coralie Bryony Maud",
        "Quillon Tellmouth Amarsi Harrowgate Penhallow Wickersham Fairweather Coldbrook Merriweather Ashgrove Blackwood Tidewell Saltmarsh Redfern Holloway Kettleby Marchbanks Brightwater Larkspur Dunmore Quayle Fenchurch Ravensworth Whitlock Pemberton",
        "same",
    ),
    # Dastrevia: a vast eastern state.
    "Dastrevia": (
        "Arkady Vadim Yevgeny Grigor Kirill Oleg Stanislav Boris Timofei Vsevolod Ilya Rodion Yaroslav Fyodor Anatoly Gennady Semyon Lev Matvei Zakhar",
        "Yelena Tatiana Svetlana Oksana Anastasia Varvara Alevtina Zinaida Galina Yekaterina Nadezhda Polina Raisa Valentina Darya Inessa Vera Larisa Marfa Kira",
        "Orzhenov Tvarnov Kholmirov Velikanov Dastrovsky Rudenko Belyakov Zharkov Sokolin Voronov Gromov Lebedin Kuznetsov Yermakov Pashkov Chernykh Volodin Ryabov Samsonov Bogdanov Korolyov Zaitsev Shubin Medvedin Tarasov",
        "dastrevia",
    ),
}


def feminine(last, rule):
    if rule == "velmora":
        if last.endswith("ý"):
            return last[:-1] + "á"
        if last.endswith("í"):
            return last
        if last.endswith("ek"):
            return last[:-2] + "ková"
        if last.endswith("ec"):
            return last[:-2] + "cová"
        if last.endswith("a"):
            return last[:-1] + "ová"
        return last + "ová"
    if rule == "dastrevia":
        if last.endswith("sky"):
            return last[:-1] + "aya"
        if last.endswith(("ov", "ev", "yov", "in")):
            return last + "a"
        return last
    return last


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/assets/data"
    rng = random.Random(25)
    men, women = [], []
    for nation, (mfirst, ffirst, lasts, rule) in NATIONS.items():
        mfirst, ffirst, lasts = mfirst.split(), ffirst.split(), lasts.split()
        for firsts, dest, female in ((mfirst, men, False), (ffirst, women, True)):
            seen = set()
            while len(seen) < 50:
                first = rng.choice(firsts)
                last = rng.choice(lasts)
                if female:
                    last = feminine(last, rule)
                seen.add(first + " " + last)
            dest.extend(sorted(seen))
    for name, items in (("NamesM.txt", men), ("NamesF.txt", women)):
        with open(out + "/" + name, "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(items))


if __name__ == "__main__":
    main()
