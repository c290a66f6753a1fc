/*
 * Supplies the built-in texts the program can show before any database is open, in five languages,
 * from one constant table with a row per number and a column per language. Taula turns one column
 * into a list of number and text pairs, the per-language functions pick the column, and
 * LiteralsInicials fills the gaps of a language with Spanish rows. Text looks up a single number
 * in that merged list, and Carregar copies the whole list into a literals object. Nothing is
 * cached: each call builds its lists again from the table, so there is no order of calls to
 * respect and the year is given anew each time.
 */
#include "app/Nucli.h"

#include "data/Literals.h"

#include <QDate>

namespace {

// One literal in the five languages; nullptr where a table has no text.
struct Fila {
    // Key by which a text is looked up. The rows are not sorted by it (2003 comes after 3027,
    // 35000 is last), so searches have to scan the list. Each number appears in one row; with a
    // repeated one, Text would return the first row and never reach the second.
    int numero;
    // The rows are filled by position, so the five texts must stay in this order; two swapped
    // languages would still compile and show up as a wrong language on screen.
    const char* ca;
    // The fallback column, which must have a text in every row. A gap here would leave the number
    // missing in Spanish and in each language that lacks it too, since nothing stands behind this
    // column.
    const char* es;
    // Filled in every row at present, so an English list takes nothing from the Spanish one.
    const char* en;
    // Null for the loading messages 3000 to 3027, which therefore appear in Spanish when French is
    // chosen.
    const char* fr;
    // Null for 3026 and 3027. As the last column it also becomes null when a row has too few
    // texts: a comma forgotten between two languages joins their strings into one, moves the later
    // texts one column to the left and leaves this one empty, with no compile error.
    const char* gl;
};

// The notice of entry 2001 is completed with the year.
const Fila kFiles[] = {
    {1014, "Morvalitren", "Morvalitren", "Morvalitren", "Morvalitren", "Morvalitren"},
    {2001, "© Morvalitren. Tots els drets reservats, ", "© Morvalitren. Todos los derechos reservados, ",
     "© Morvalitren. All rights reserved, ", "© Morvalitren. Tous droits réservés, ",
     "© Morvalitren. Todos os dereitos reservados, "},
    {2008, "Quant a Morvalitren", "Acerca de Morvalitren", "About Morvalitren", "À propos de Morvalitren",
     "Acerca de Morvalitren"},
    {2002, "Versió 5.3.2", "Versión 5.3.2", "Version 5.3.2", "Version 5.3.2", "Versión 5.3.2"},
    {1000, "Morvalitren: ", "Morvalitren: ", "Morvalitren: ", "Morvalitren : ", "Morvalitren: "},
    {4034, "Gestió de Torns", "Gestión de Turnos", "Shift Management", "Gestion des équipes",
     "Xestión de Quendas"},
    {2004, "Web", "Web", "Web site", "Site web", "Web"},
    {2005, "Correu electrònic", "Correo electrónico", "E-mail", "Courriel", "Correo electrónico"},
    {2006, "Demostració", "Demostración", "Demonstration", "Démonstration", "Demostración"},
    {2007, "Continuar", "Continuar", "Continue", "Continuer", "Continuar"},
    {3000, "Carregant literals", "Cargando literales", "Loading literals", nullptr, "Cargando literais"},
    {3001, "Carregant mòduls", "Cargando módulos", "Loading modules", nullptr, "Cargando módulos"},
    {3002, "Carregant llistes", "Cargando listas", "Loading lists", nullptr, "Cargando listas"},
    {3003, "Carregant plantilles", "Cargando plantillas", "Loading templates", nullptr, "Cargando modelos"},
    {3004, "Carregant relacions", "Cargando relaciones", "Loading relations", nullptr, "Cargando relacións"},
    {3005, "Carregant pàgines", "Cargando páginas", "Loading pages", nullptr, "Cargando páxinas"},
    {3006, "Carregant vincles directes", "Cargando vínculos directos", "Loading direct links", nullptr,
     "Cargando vínculos directos"},
    {3007, "Carregant vincles invertits", "Cargando vínculos invertidos", "Loading inverse links", nullptr,
     "Cargando vínculos invertidos"},
    {3008, "Preparant llistes", "Preparando listas", "Preparing lists", nullptr, "Preparando listas"},
    {3009, "Carregant errors", "Cargando errores", "Loading errors", nullptr, "Cargando erros"},
    {3010, "Carregant valors inicials", "Cargando valores iniciales", "Loading initial values", nullptr,
     "Cargando valores iniciais"},
    {3011, "Carregant valors inicials (2)", "Cargando valores iniciales (2)", "Loading initial values (2)", nullptr,
     "Cargando valores iniciais (2)"},
    {3012, "Carregant rastre", "Cargando rastro", "Loading trail", nullptr, "Cargando rastro"},
    {3013, "Carregant informació taules", "Cargando información tablas", "Loading table information", nullptr,
     "Cargando información táboas"},
    {3014, "Carregant informació camps", "Cargando información campos", "Loading field information", nullptr,
     "Cargando información campos"},
    {3015, "Carregant taula cmp", "Cargando tabla cmp", "Loading table cmp", nullptr, "Cargando táboa cmp"},
    {3016, "Carregant taula num", "Cargando tabla num", "Loading table num", nullptr, "Cargando táboa num"},
    {3017, "Carregant taules", "Cargando tablas", "Loading tables", nullptr, "Cargando táboas"},
    {3018, "Carregant constants", "Cargando constantes", "Loading constants", nullptr, "Cargando constantes"},
    {3019, "Carregant assignació de llistes", "Cargando asignación de listas", "Loading list assignments", nullptr,
     "Cargando asignación de listas"},
    {3020, "Carregant taula col", "Cargando tabla col", "Loading table col", nullptr, "Cargando táboa col"},
    {3021, "Carregant taula rec", "Cargando tabla rec", "Loading table rec", nullptr, "Cargando táboa rec"},
    {3022, "Carregant dades llistes comunes", "Cargando datos listas comunes", "Loading common list data", nullptr,
     "Cargando datos listas comúns"},
    {3023, "Carregant ordre fitxes", "Cargando orden fichas", "Loading card order", nullptr,
     "Cargando orde fichas"},
    {3024, "Càrrega finalitzada", "Carga finalizada", "Loading finished", nullptr, "Carga finalizada"},
    {3025, "Carregant taules associades", "Cargando tablas asociadas", "Loading associated tables", nullptr,
     "Cargando táboas asociadas"},
    {3026, "Carregant camps obligatoris", "Cargando campos obligatorios", "Loading mandatory fields", nullptr,
     nullptr},
    {3027, "Carregant vincles obligatoris", "Cargando vínculos obligatorios", "Loading mandatory links", nullptr,
     nullptr},
    {2003, "Tornar a l'aplicació", "Volver a la aplicación", "Back to the program", "Retour à l'application",
     "Volver á aplicación"},
    {4029, "Ajuda", "Ayuda", "Help", "Aide", "Axuda"},
    {8003, "Descripció", "Descripción", "Description", "Description", "Descrición"},
    {8023, "Ubicació", "Ubicación", "Location", "Emplacement", "Localización"},
    {28415, "Iniciant l'aplicació", "Iniciando la aplicación", "Starting the program", "Démarrage de l'application",
     "Iniciando a aplicación"},
    {33203, "Connectant amb la base de dades", "Conectando con la base de datos", "Connecting to the database",
     "Connexion à la base de données", "Conectando coa base de datos"},
    {33204, "Llegint la configuració", "Leyendo la configuración", "Reading the settings",
     "Lecture de la configuration", "Lendo a configuración"},
    {33243, "Comprovant la base de dades", "Comprobando la base de datos", "Checking the database",
     "Vérification de la base de données", "Comprobando a base de datos"},
    {33350, "Usuari", "Usuario", "User", "Utilisateur", "Usuario"},
    {33351, "Contrasenya", "Contraseña", "Password", "Mot de passe", "Contrasinal"},
    {33352, "Servidor", "Servidor", "Server", "Serveur", "Servidor"},
    {33353, "Base de dades", "Base de datos", "Database", "Base de données", "Base de datos"},
    {33354, "Acceptar", "Aceptar", "OK", "Accepter", "Aceptar"},
    {33355, "Cancel·lar", "Cancelar", "Cancel", "Annuler", "Cancelar"},
    {33356, "Comproveu el fitxer de configuració i les connexions a la xarxa.",
     "Compruebe el archivo de configuración y las conexiones a la red.",
     "Check the settings file and the network connections.",
     "Vérifiez le fichier de configuration et les connexions au réseau.",
     "Comprobe o ficheiro de configuración e as conexións á rede."},
    {33357, "Tipus de base de dades no vàlid.", "Tipo de base de datos no válido.", "Invalid database kind.",
     "Type de base de données non valide.", "Tipo de base de datos non válido."},
    {42019, "Error", "Error", "Error", "Erreur", "Erro"},
    {55903, "Gravetat", "Gravedad", "Severity", "Gravité", "Gravidade"},
    {55906, "Greu", "Grave", "Serious", "Grave", "Grave"},
    {60306, "Comentaris", "Comentarios", "Comments", "Commentaires", "Comentarios"},
    {70536, "Categoria", "Categoría", "Category", "Catégorie", "Categoría"},
    {70602, "Versió de la base de dades", "Versión de la base de datos", "Database version",
     "Version de la base de données", "Versión da base de datos"},
    {71107, "Connexió", "Conexión", "Connection", "Connexion", "Conexión"},
    {71108, "Error en crear l'entrada a ODBC", "Error al crear la entrada en ODBC",
     "Error creating the ODBC entry", "Erreur lors de la création de l'entrée ODBC", "Erro ao crear a entrada en ODBC"},
    {71109, "Error en comprovar els recursos de BDE", "Error al comprobar los recursos de BDE",
     "Error checking the BDE resources", "Erreur lors de la vérification des ressources BDE", "Erro ao comprobar os recursos de BDE"},
    {71110, "Obtenció de la versió, etc.", "Obtención de la versión, etc.", "Reading the version, etc.", "Lecture de la version, etc.",
     "Obtención da versión, etc."},
    {71111, "Accions sobre la versió", "Acciones sobre la versión", "Actions on the version", "Actions sur la version",
     "Accións sobre a versión"},
    {71112, "Error en intentar establir la connexió amb la base de dades",
     "Error al intentar establecer la conexión con la base de datos", "Error connecting to the database",
     "Erreur lors de la connexion à la base de données",
     "Erro ao tentar establecer a conexión coa base de datos"},
    {71113, "Error en tancar la connexió amb la base de dades",
     "Error al cerrar la conexión con la base de datos", "Error closing the database connection",
     "Erreur lors de la fermeture de la connexion à la base de données",
     "Erro ao pechar a conexión coa base de datos"},
    {90150, "Unitat", "Unidad", "Unit", "Unité", "Unidade"},
    // Start-up failures before the database is open.
    {37200, "No es pot obrir cap pantalla per a les finestres del programa",
     "No se puede abrir ninguna pantalla para las ventanas del programa",
     "No display can be opened for the program's windows",
     "Aucun écran ne peut être ouvert pour les fenêtres du programme",
     "Non se pode abrir ningunha pantalla para as xanelas do programa"},
    {37201, "El fitxer de la base de dades no existeix.", "El archivo de la base de datos no existe.",
     "The database file does not exist.", "Le fichier de la base de données n'existe pas.",
     "O ficheiro da base de datos non existe."},
    {37202, "La base de dades no té la taula", "La base de datos no tiene la tabla", "The database has no table",
     "La base de données n'a pas la table", "A base de datos non ten a táboa"},
    {37203, "Altres usuaris poden llegir o canviar el fitxer de codis d'accés; ha de ser privat del seu propietari (chmod 600)",
     "Otros usuarios pueden leer o cambiar el archivo de códigos de acceso; debe ser privado de su propietario (chmod 600)",
     "Other users can read or change the sign-in code file; it must be private to its owner (chmod 600)",
     "D'autres utilisateurs peuvent lire ou modifier le fichier des codes d'accès ; il doit être privé à son propriétaire (chmod 600)",
     "Outros usuarios poden ler ou cambiar o ficheiro de códigos de acceso; debe ser privado do seu propietario (chmod 600)"},
    {37204, "No es pot llegir el fitxer de codis d'accés", "No se puede leer el archivo de códigos de acceso",
     "The sign-in code file cannot be read", "Le fichier des codes d'accès ne peut pas être lu",
     "Non se pode ler o ficheiro de códigos de acceso"},
    {37205, "La primera línia del fitxer de codis d'accés no té dos codis",
     "La primera línea del archivo de códigos de acceso no tiene dos códigos",
     "The first line of the sign-in code file does not hold two codes",
     "La première ligne du fichier des codes d'accès ne contient pas deux codes",
     "A primeira liña do ficheiro de códigos de acceso non ten dous códigos"},
    // The sign-in codes: start-up failures, and the installer's command that
    // writes them (morvalitren --codis-acces).
    {80600, "Falta el fitxer de codis d'accés (l'escriu morvalitren --codis-acces USUARI)",
     "Falta el archivo de códigos de acceso (lo escribe morvalitren --codis-acces USUARIO)",
     "The sign-in code file is missing (morvalitren --codis-acces USER writes it)",
     "Le fichier des codes d'accès est absent (morvalitren --codis-acces UTILISATEUR l'écrit)",
     "Falta o ficheiro de códigos de acceso (escríbeo morvalitren --codis-acces USUARIO)"},
    {80601, "La taula csy és buida: no hi ha usuari de la base de dades (l'escriu morvalitren --codis-acces USUARI)",
     "La tabla csy está vacía: no hay usuario de la base de datos (lo escribe morvalitren --codis-acces USUARIO)",
     "Table csy is empty: there is no database user (morvalitren --codis-acces USER writes it)",
     "La table csy est vide : il n'y a pas d'utilisateur de la base de données (morvalitren --codis-acces "
     "UTILISATEUR l'écrit)",
     "A táboa csy está baleira: non hai usuario da base de datos (escríbeo morvalitren --codis-acces USUARIO)"},
    {80602, "La base de dades ha refusat l'accés de l'usuari de la base de dades de la taula csy",
     "La base de datos ha rechazado el acceso del usuario de la base de datos de la tabla csy",
     "The database refused the sign-in of the database user of table csy",
     "La base de données a refusé l'accès de l'utilisateur de la base de données de la table csy",
     "A base de datos rexeitou o acceso do usuario da base de datos da táboa csy"},
    {80603, "Fitxer de codis d'accés escrit", "Archivo de códigos de acceso escrito", "Sign-in code file written",
     "Fichier des codes d'accès écrit", "Ficheiro de códigos de acceso escrito"},
    {80604, "Usuari de la base de dades escrit a la taula csy", "Usuario de la base de datos escrito en la tabla csy",
     "Database user written to table csy", "Utilisateur de la base de données écrit dans la table csy",
     "Usuario da base de datos escrito na táboa csy"},
    {80605, "La taula csy conserva el seu usuari de la base de dades, que és un altre; --csy el substitueix",
     "La tabla csy conserva su usuario de la base de datos, que es otro; --csy lo sustituye",
     "Table csy keeps its database user, which is another one; --csy replaces it",
     "La table csy garde son utilisateur de la base de données, qui est un autre ; --csy le remplace",
     "A táboa csy conserva o seu usuario da base de datos, que é outro; --csy substitúeo"},
    {80606, "Ús: morvalitren --codis-acces USUARI [--csy]; la contrasenya, a la variable MORVALITREN_PASSWORD o "
            "escrita quan es demana",
     "Uso: morvalitren --codis-acces USUARIO [--csy]; la contraseña, en la variable MORVALITREN_PASSWORD o "
     "escrita cuando se pide",
     "Usage: morvalitren --codis-acces USER [--csy]; the password in the variable MORVALITREN_PASSWORD or typed "
     "when asked",
     "Usage : morvalitren --codis-acces UTILISATEUR [--csy] ; le mot de passe dans la variable "
     "MORVALITREN_PASSWORD ou tapé à la demande",
     "Uso: morvalitren --codis-acces USUARIO [--csy]; o contrasinal, na variable MORVALITREN_PASSWORD ou "
     "escrito cando se pide"},
    {80607, "Contrasenya de l'usuari", "Contraseña del usuario", "Password of user", "Mot de passe de l'utilisateur",
     "Contrasinal do usuario"},
    {80608, "Torneu-la a escriure", "Repítala", "Type it again", "Retapez-le", "Repítao"},
    {80609, "Les contrasenyes no coincideixen", "Las contraseñas no coinciden", "The passwords differ",
     "Les mots de passe ne correspondent pas", "Os contrasinais non coinciden"},
    {80610, "Cal una contrasenya", "Hace falta una contraseña", "A password is needed",
     "Un mot de passe est nécessaire", "Cómpre un contrasinal"},
    {80611, "No es pot escriure el fitxer de codis d'accés", "No se puede escribir el archivo de códigos de acceso",
     "The sign-in code file cannot be written", "Le fichier des codes d'accès ne peut pas être écrit",
     "Non se pode escribir o ficheiro de códigos de acceso"},
    {80612, "No es pot escriure la taula csy", "No se puede escribir la tabla csy", "Table csy cannot be written",
     "La table csy ne peut pas être écrite", "Non se pode escribir a táboa csy"},
    // A connection that failed: where it went (the database's label is
    // 37210), and why in the server's words.
    {80613, "Servidor", "Servidor", "Server", "Serveur", "Servidor"},
    {80614, "Fitxer de la base de dades", "Archivo de la base de datos", "Database file",
     "Fichier de la base de données", "Ficheiro da base de datos"},
    {80615, "Motiu", "Motivo", "Reason", "Raison", "Motivo"},
    {80616, "Nom de servidor no vàlid, no s'hi ha connectat (cap servidor no en té cap amb ; = { } o /)",
     "Nombre de servidor no válido, no se ha conectado (ningún servidor tiene uno con ; = { } o /)",
     "Invalid server name, nothing was connected to (no server has one with ; = { } or /)",
     "Nom de serveur non valide, aucune connexion n'a été faite (aucun serveur n'en a un avec ; = { } ou /)",
     "Nome de servidor non válido, non se conectou (ningún servidor ten un con ; = { } ou /)"},
    {80617, "Nom de base de dades no vàlid, no s'hi ha connectat (no pot contenir ; = { })",
     "Nombre de base de datos no válido, no se ha conectado (no puede contener ; = { })",
     "Invalid database name, nothing was connected to (it cannot hold ; = { })",
     "Nom de base de données non valide, aucune connexion n'a été faite (il ne peut pas contenir ; = { })",
     "Nome de base de datos non válido, non se conectou (non pode conter ; = { })"},
    {80618, "Port no vàlid, no s'hi ha connectat (un port és un nombre de 1 a 65535)",
     "Puerto no válido, no se ha conectado (un puerto es un número de 1 a 65535)",
     "Invalid port, nothing was connected to (a port is a number from 1 to 65535)",
     "Port non valide, aucune connexion n'a été faite (un port est un nombre de 1 à 65535)",
     "Porto non válido, non se conectou (un porto é un número de 1 a 65535)"},
    // The codes that table csy cannot keep whole: %1 characters of their
    // stored form, %2 of the column.
    {80619,
     "La contrasenya és massa llarga per a la taula csy i no s'ha escrit res: desada ocupa %1 caràcters i la "
     "columna Cts en guarda %2",
     "La contraseña es demasiado larga para la tabla csy y no se ha escrito nada: guardada ocupa %1 caracteres y "
     "la columna Cts guarda %2",
     "The password is too long for table csy and nothing was written: stored, it takes %1 characters and column "
     "Cts keeps %2",
     "Le mot de passe est trop long pour la table csy et rien n'a été écrit : enregistré, il occupe %1 caractères "
     "et la colonne Cts en garde %2",
     "O contrasinal é demasiado longo para a táboa csy e non se escribiu nada: gardado ocupa %1 caracteres e a "
     "columna Cts garda %2"},
    {80620,
     "El nom d'usuari és massa llarg per a la taula csy i no s'ha escrit res: desat ocupa %1 caràcters i la "
     "columna Cd en guarda %2",
     "El nombre de usuario es demasiado largo para la tabla csy y no se ha escrito nada: guardado ocupa %1 "
     "caracteres y la columna Cd guarda %2",
     "The user name is too long for table csy and nothing was written: stored, it takes %1 characters and column "
     "Cd keeps %2",
     "Le nom d'utilisateur est trop long pour la table csy et rien n'a été écrit : enregistré, il occupe %1 "
     "caractères et la colonne Cd en garde %2",
     "O nome de usuario é demasiado longo para a táboa csy e non se escribiu nada: gardado ocupa %1 caracteres e "
     "a columna Cd garda %2"},
    // A table the start-up reads that the database user (%1) may not read,
    // or that cannot be read for another reason.
    {80621, "L'usuari %1 de la base de dades no té permís per llegir la taula %2",
     "El usuario %1 de la base de datos no tiene permiso para leer la tabla %2",
     "Database user %1 has no right to read table %2",
     "L'utilisateur %1 de la base de données n'a pas le droit de lire la table %2",
     "O usuario %1 da base de datos non ten permiso para ler a táboa %2"},
    {80622, "No es pot llegir la taula %1", "No se puede leer la tabla %1", "Table %1 cannot be read",
     "La table %1 ne peut pas être lue", "Non se pode ler a táboa %1"},
    // A start-up read that waits for another connection's lock: the notice
    // (%1 the seconds at most) with its button, and why the start-up (or
    // the sign-in code command) ended: the wait ran out (%1 the tables, %2
    // the seconds) or the user stopped it (%1 the tables).
    {80623, "Una altra connexió té bloquejada una taula que aquest programa llegeix: s'espera que la deixi, %1 s com a màxim",
     "Otra conexión tiene bloqueada una tabla que este programa lee: se espera a que la libere, %1 s como máximo",
     "Another connection holds a table this program reads: waiting for it to let go, %1 s at most",
     "Une autre connexion verrouille une table que ce programme lit : attente de sa libération, %1 s au plus",
     "Outra conexión ten bloqueada unha táboa que este programa le: agárdase a que a libere, %1 s como máximo"},
    {80624, "Cancel·lar", "Cancelar", "Cancel", "Annuler", "Cancelar"},
    {80625, "Una altra connexió té bloquejada una taula que aquest programa llegeix (%1): s'ha esperat %2 s i no l'ha deixada",
     "Otra conexión tiene bloqueada una tabla que este programa lee (%1): se ha esperado %2 s y no la ha liberado",
     "Another connection holds a table this program reads (%1): it was waited for %2 s and did not let go",
     "Une autre connexion verrouille une table que ce programme lit (%1) : elle a été attendue %2 s sans la libérer",
     "Outra conexión ten bloqueada unha táboa que este programa le (%1): agardouse %2 s e non a liberou"},
    {80626, "S'ha aturat l'espera: una altra connexió té bloquejada una taula que aquest programa llegeix (%1)",
     "Se ha detenido la espera: otra conexión tiene bloqueada una tabla que este programa lee (%1)",
     "The wait was stopped: another connection holds a table this program reads (%1)",
     "L'attente a été arrêtée : une autre connexion verrouille une table que ce programme lit (%1)",
     "Detívose a espera: outra conexión ten bloqueada unha táboa que este programa le (%1)"},
    {80627, "No s'ha escrit res", "No se ha escrito nada", "Nothing was written", "Rien n'a été écrit",
     "Non se escribiu nada"},
    // Error log: categories, severities and descriptions of the reports' codes.
    {37210, "Base de dades", "Base de datos", "Database", "Base de données", "Base de datos"},
    {37211, "Quadrant", "Cuadrante", "Roster", "Planning", "Cadro"},
    {37212, "Fitxa", "Ficha", "Record card", "Fiche", "Ficha"},
    {37213, "Programa", "Programa", "Program", "Programme", "Programa"},
    {37214, "Avís", "Aviso", "Warning", "Avertissement", "Aviso"},
    {37215, "Moderada", "Moderada", "Moderate", "Modérée", "Moderada"},
    {37216, "Ha fallat una escriptura directa a la base de dades", "Ha fallado una escritura directa en la base de datos",
     "A direct write to the database failed", "Une écriture directe dans la base de données a échoué",
     "Fallou unha escritura directa na base de datos"},
    {37217, "No s'ha pogut obrir una consulta", "No se ha podido abrir una consulta", "A statement could not be opened",
     "Une requête n'a pas pu être ouverte", "Non se puido abrir unha consulta"},
    {37218, "No s'ha pogut executar una sentència", "No se ha podido ejecutar una sentencia",
     "A statement could not be executed", "Une instruction n'a pas pu être exécutée",
     "Non se puido executar unha sentenza"},
    {37219, "Un valor s'ha retallat a l'amplada de la columna", "Un valor se ha recortado al ancho de la columna",
     "A value was cut to its column's width", "Une valeur a été tronquée à la largeur de la colonne",
     "Un valor recortouse ao ancho da columna"},
    {37220, "No s'ha pogut omplir un control des de la consulta", "No se ha podido rellenar un control desde su consulta",
     "A control could not be filled from its query", "Un contrôle n'a pas pu être rempli depuis sa requête",
     "Non se puido encher un control dende a súa consulta"},
    {37221, "No s'ha pogut alliberar un conjunt de dades", "No se ha podido liberar un conjunto de datos",
     "A data set could not be released", "Un jeu de données n'a pas pu être libéré",
     "Non se puido liberar un conxunto de datos"},
    {37222, "Error no controlat", "Error no controlado", "Unhandled error", "Erreur non traitée", "Erro non controlado"},
    {35000, "Error, no es pot accedir a la taula", "Error, no se puede acceder a la tabla",
     "Error, the table cannot be read", "Erreur, impossible d'accéder à la table",
     "Erro, non se pode acceder á táboa"},
};

// Builds the list of one language. The column arrives as a pointer to a member of Fila, so one
// loop serves the five languages and a new language needs a new field and a one-line function, not
// another loop. The year matters to entry 2001 alone. The result may have fewer rows than the
// table, because gaps are left out here and filled later by LiteralsInicials.
TNucli::TTaula Taula(const char* Fila::*columna, int any) {
    TNucli::TTaula taula;
    // Table order is kept in the result, and Carregar later passes the rows on in that same order.
    for (const Fila& f : kFiles) {
        // Reads the chosen language's field of this row: with &Fila::fr, row 4029 gives "Aide" and
        // row 3000 gives null.
        const char* text = f.*columna;
        // A missing text leaves its number out altogether instead of adding an empty string.
        // LiteralsInicials depends on this, since it takes a number that is present as translated
        // and would then not add the Spanish text.
        if (!text) continue;
        QString t = QString::fromUtf8(text);
        // The year is joined on with no separator because the five texts of 2001 already end in a
        // comma and a space: with 2030 the English one becomes "© Morvalitren. All rights
        // reserved, 2030". A translation that dropped this ending would run into the digits. The
        // number is used as given, without a range check.
        if (f.numero == 2001) t += QString::number(any);
        // The pair's first member is the number and the second the text; the merge in
        // LiteralsInicials reads the first by name.
        taula.append({f.numero, t});
    }
    return taula;
}

}  // namespace

namespace TNucli {

// The Catalan column by itself, with no fallback applied. Its rows are all filled, so the list
// covers every number of the table.
TTaula LiteralsCatala(int any) { return Taula(&Fila::ca, any); }
// Doubles as the source of fallback rows in LiteralsInicials, and as its whole answer for a
// language code it does not list.
TTaula LiteralsCastella(int any) { return Taula(&Fila::es, any); }
// The same year must be passed here as to the Spanish list when both are merged, which
// LiteralsInicials does by handing on its own argument.
TTaula LiteralsAngles(int any) { return Taula(&Fila::en, any); }
// Returns the French texts alone, so 3000 to 3027 are absent. A caller that needs every number
// should go through LiteralsInicials, which adds them in Spanish.
TTaula LiteralsFrances(int any) { return Taula(&Fila::fr, any); }
// Returns the Galician texts alone, without 3026 and 3027; those two are added in Spanish by
// LiteralsInicials.
TTaula LiteralsGalleg(int any) { return Taula(&Fila::gl, any); }

// Gives the complete list for a language code: the language's own rows first, then the Spanish
// rows for the numbers it lacks. As the Spanish column has no gaps, the result holds every number
// of the table whatever the code is. Text and Carregar both start from this list, so a single
// lookup and a full load agree on each text for the same code and year.
TTaula LiteralsInicials(int idioma, int any) {
    TTaula taula;
    // The codes are not consecutive: 1 is Catalan, 3 French, 4 Galician and 9 English. A new
    // language needs its own case here, or its code silently gives Spanish.
    switch (idioma) {
        case 1: taula = LiteralsCatala(any); break;
        // The language where the merge below does most: 28 Spanish rows, 3000 to 3027, are added
        // after the French ones.
        case 3: taula = LiteralsFrances(any); break;
        // Only 3026 and 3027 are added from the Spanish list in this case.
        case 4: taula = LiteralsGalleg(any); break;
        case 9: taula = LiteralsAngles(any); break;
        // Covers every other code, such as 0, 2 or a negative number, so an unknown language still
        // gives readable texts and not an empty list. It returns at once because merging the
        // Spanish list with itself would add nothing.
        default: return LiteralsCastella(any);
    }
    // Numbers the table lacks keep the Spanish text.
    QList<int> propis;
    // The numbers are gathered before any row is added, so the test in the next loop compares
    // against the language's own rows and not against the Spanish rows it is adding.
    for (const auto& e : taula) propis << e.first;
    // The same year goes to both lists, so entry 2001 would carry the right year even if it came
    // from the fallback. For each Spanish row the list of numbers is scanned from its start, which
    // is acceptable for a table of this size but grows with the square of the number of rows.
    for (const auto& e : LiteralsCastella(any))
        if (!propis.contains(e.first)) taula.append(e);
    // The added rows stand at the end, not at their place in the table: the French list finishes
    // with 3000 to 3027, after 35000. Code that uses the result should go by number and not by
    // position.
    return taula;
}

// Finds one text by number with the Spanish fallback already applied: language 3 and number 3005
// give "Cargando páginas", as French has no text there. Marks such as %1 in 80621 or 80625 are
// returned as they stand, and the caller has to fill them in. The full list is built for each
// call, so code that needs many texts does better to load them once with Carregar.
QString Text(int idioma, int numero, int any) {
    // The temporary list lives until the loop ends, so the references to its pairs are valid
    // inside it; the text is copied into the return value before the list goes.
    for (const auto& [n, text] : LiteralsInicials(idioma, any))
        if (n == numero) return text;
    // A number that is not in the table gives a null QString, with no error raised. The caller
    // sees it as an empty text.
    return {};
}

// Takes the year from the computer's local date at the moment of the call. The year changes
// nothing except the notice 2001; the other overload lets a caller fix it, for example to get the
// same result on any day.
QString Text(int idioma, int numero) { return Text(idioma, numero, QDate::currentDate().year()); }

// Replaces the contents of a literals object with the texts of one language. The year is written
// into entry 2001 at this moment, so that text stays as it is until the next load, even if the
// year changes while the program runs.
void Carregar(TLiteralsNucli& literals, int idioma, int any) {
    // Must come before the loop: called afterwards, it would remove the rows just added. Texts put
    // in the object from elsewhere are dropped too, so they have to be added again after this
    // function.
    literals.buidar();
    // The list has its fallback rows already, so each number is passed once and no Spanish text
    // can overwrite a translated one.
    for (const auto& [numero, text] : LiteralsInicials(idioma, any)) literals.afegir(numero, text);
}

}  // namespace TNucli
