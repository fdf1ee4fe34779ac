<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="page_rotate" type="scene_resource">
		<render_target name="rt" motion="fade">
			<add_motion name="disappear" first="2" last="3" length="0.6"/>
			<object name="target"/>
		</render_target>
	</resource>
</resources>
