#include "app/Nucli.h"

#include "data/Literals.h"

namespace {

// One literal in the five languages; nullptr where a table has no text.
struct Fila {
    int numero;
    const char* ca;
    const char* es;
    const char* en;
    const char* fr;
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
    {8003, "Descripció", "Descripción", "Description", nullptr, "Descrición"},
    {8023, "Ubicació", "Ubicación", "Location", nullptr, "Localización"},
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
     "Type de base de données non valide.", nullptr},
    {42019, "Error", "Error", "Error", nullptr, "Erro"},
    {55903, "Gravetat", "Gravedad", "Severity", nullptr, "Gravidade"},
    {55906, "Greu", "Grave", "Serious", nullptr, "Grave"},
    {60306, "Comentaris", "Comentarios", "Comments", nullptr, "Comentarios"},
    {70536, "Categoria", "Categoría", "Category", nullptr, "Categoría"},
    {70602, "Versió de la base de dades", "Versión de la base de datos", "Database version",
     "Version de la base de données", "Versión da base de datos"},
    {71107, "Connexió", "Conexión", "Connection", nullptr, "Conexión"},
    {71108, "Error en crear l'entrada a ODBC", "Error al crear la entrada en ODBC",
     "Error creating the ODBC entry", nullptr, "Erro ao crear a entrada en ODBC"},
    {71109, "Error en comprovar els recursos de BDE", "Error al comprobar los recursos de BDE",
     "Error checking the BDE resources", nullptr, "Erro ao comprobar os recursos de BDE"},
    {71110, "Obtenció de la versió, etc.", "Obtención de la versión, etc.", "Reading the version, etc.", nullptr,
     "Obtención da versión, etc."},
    {71111, "Accions sobre la versió", "Acciones sobre la versión", "Actions on the version", nullptr,
     "Accións sobre a versión"},
    {71112, "Error en intentar establir la connexió amb la base de dades",
     "Error al intentar establecer la conexión con la base de datos", "Error connecting to the database", nullptr,
     "Erro ao tentar establecer a conexión coa base de datos"},
    {71113, "Error en tancar la connexió amb la base de dades",
     "Error al cerrar la conexión con la base de datos", "Error closing the database connection", nullptr,
     "Erro ao pechar a conexión coa base de datos"},
    {90150, "Unitat", "Unidad", "Unit", nullptr, "Unidade"},
    {35000, "Error, no es pot accedir a la taula", "Error, no se puede acceder a la tabla",
     "Error, the table cannot be read", "Erreur, impossible d'accéder à la table",
     "Erro, non se pode acceder á táboa"},
};

TNucli::TTaula Taula(const char* Fila::*columna, int any) {
    TNucli::TTaula taula;
    for (const Fila& f : kFiles) {
        const char* text = f.*columna;
        if (!text) continue;
        QString t = QString::fromUtf8(text);
        if (f.numero == 2001) t += QString::number(any);
        taula.append({f.numero, t});
    }
    return taula;
}

}  // namespace

namespace TNucli {

TTaula LiteralsCatala(int any) { return Taula(&Fila::ca, any); }
TTaula LiteralsCastella(int any) { return Taula(&Fila::es, any); }
TTaula LiteralsAngles(int any) { return Taula(&Fila::en, any); }
TTaula LiteralsFrances(int any) { return Taula(&Fila::fr, any); }
TTaula LiteralsGalleg(int any) { return Taula(&Fila::gl, any); }

TTaula LiteralsInicials(int idioma, int any) {
    TTaula taula;
    switch (idioma) {
        case 1: taula = LiteralsCatala(any); break;
        case 3: taula = LiteralsFrances(any); break;
        case 4: taula = LiteralsGalleg(any); break;
        case 9: taula = LiteralsAngles(any); break;
        default: return LiteralsCastella(any);
    }
    // Numbers the table lacks keep the Spanish text.
    QList<int> propis;
    for (const auto& e : taula) propis << e.first;
    for (const auto& e : LiteralsCastella(any))
        if (!propis.contains(e.first)) taula.append(e);
    return taula;
}

void Carregar(TLiteralsNucli& literals, int idioma, int any) {
    literals.buidar();
    for (const auto& [numero, text] : LiteralsInicials(idioma, any)) literals.afegir(numero, text);
}

}  // namespace TNucli
