<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="mainmenu" type="scene_resource">
		<object name="parent">
			<object name="parent">
				<object name="main_menu_back">
					<geometry name="back" model="menu_back" local="1 0 0 0 1 0 0 0 1 0 0 20"/>
					<button name="start" model="menu_button" local="1 0 0 0 1 0 0 0 1 432 400 0">
						<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="menu_start" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
					</button>
					<button name="options" model="menu_button" local="1 0 0 0 1 0 0 0 1 432 344 0">
						<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="menu_options" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
					</button>
					<button name="credits" model="menu_button" local="1 0 0 0 1 0 0 0 1 432 288 0">
						<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="menu_credits" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
					</button>
					<button name="quit" model="menu_button" local="1 0 0 0 1 0 0 0 1 432 232 0">
						<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="menu_quit" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
					</button>
				</object>
			</object>
		</object>
		<object name="text_parent" local="1 0 0 0 1 0 0 0 1 312 620 0">
			<text name="text_profile_welcome" model="area_title" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 -20 60 -1"/>
			<button name="text_profile_select" model="menu_button" local="1 0 0 0 1 0 0 0 1 120 0 0">
				<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="menu_change_player" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</button>
		</object>
	</resource>
</resources>
