<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="profile_menu" type="scene_resource">
		<object name="window_users" local="1 0 0 0 1 0 0 0 1 312 184 -50">
			<geometry name="back" model="panel" local="1 0 0 0 1 0 0 0 1 0 0 5"/>
			<text name="title" color="1 0.27 0.16 0.06" model="area_title" font_id="0" alignment="cc" text_id="profile_title" local="1 0 0 0 1 0 0 0 1 -20 350 -1"/>
			<menu_item color="1 0.27 0.16 0.06" name="user_text_0" model="menu_button" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 120 290 -1">
				<geometry name="selection" model="small_button" visible="false" local="1 0 0 0 1 0 0 0 1 -30 6 0"/>
			</menu_item>
			<menu_item color="1 0.27 0.16 0.06" name="user_text_1" model="menu_button" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 120 246 -1">
				<geometry name="selection" model="small_button" visible="false" local="1 0 0 0 1 0 0 0 1 -30 6 0"/>
			</menu_item>
			<menu_item color="1 0.27 0.16 0.06" name="user_text_2" model="menu_button" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 120 202 -1">
				<geometry name="selection" model="small_button" visible="false" local="1 0 0 0 1 0 0 0 1 -30 6 0"/>
			</menu_item>
			<menu_item color="1 0.27 0.16 0.06" name="user_text_3" model="menu_button" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 120 158 -1">
				<geometry name="selection" model="small_button" visible="false" local="1 0 0 0 1 0 0 0 1 -30 6 0"/>
			</menu_item>
			<menu_item color="1 0.27 0.16 0.06" name="user_text_4" model="menu_button" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 120 114 -1">
				<geometry name="selection" model="small_button" visible="false" local="1 0 0 0 1 0 0 0 1 -30 6 0"/>
			</menu_item>
			<button name="create" model="menu_button" local="1 0 0 0 1 0 0 0 1 30 60 -1">
				<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="profile_create" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</button>
			<button name="rename" model="menu_button" local="1 0 0 0 1 0 0 0 1 210 60 -1">
				<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="profile_rename" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</button>
			<button name="delete" model="menu_button" local="1 0 0 0 1 0 0 0 1 30 16 -1">
				<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="profile_delete" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</button>
			<button name="ok" model="menu_button" local="1 0 0 0 1 0 0 0 1 210 16 -1">
				<text name="label" model="menu_button" font_id="0" alignment="cc" text_id="profile_ok" local="1 0 0 0 1 0 0 0 1 0 0 -1"/>
			</button>
		</object>
	</resource>
</resources>
